// The central component of every character: its spawn data and start-up, walking, gravity,
// jumping, climbing and jet-pack flight on the owner's device, turning toward the aim point,
// the ground shadow, line-of-sight marking of other players, vehicle seats, pause mode between
// matches and what it tells the match when it goes. It is the face of the character to the
// weapons, the input and the match: hit points (PlayerHealth) and what the other devices see
// of it (CharacterReplication) are its sibling components, reached through it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "character/character_seams.h"
#include "character/player_info.h"
#include "data/game_types.h"
#include "data/tps_cam_settings.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/net/net_types.h"
#include "weapons/damage_interfaces.h"
#include "weapons/i_shootable.h"
#include "weapons/weapon_set_link.h"

namespace bf {

class CharacterController;
class CharacterMotor;
class CharacterReplication;
class GameObject;
class JetPack;
class NetworkView;
class PlayerHealth;
class Vehicle;

// Per-device statics of the characters.
struct CharacterMotorStatics {
  Event<CharacterMotor*> ScoreChanged;
};

class CharacterMotor : public Component,
                       public IDestroyable,
                       public IShootable,
                       public IIShootableThrowable,
                       public IGrenadeThrower {
 public:
  static constexpr float JET_CLIMB_SPEED = 6.5f;
  static constexpr float TURN_SPEED = 600.0f;     // degrees per second
  static constexpr int JUMP_REQUEST_FRAMES = 10;  // the request frame and 9 more
  static constexpr float LANDING_CLIP_AIR_TIME = 0.5f;
  static constexpr float SIGHT_DISTANCE = 120.0f;
  static constexpr const char* CLIMB_TAG = "Climb";

  struct BonusSounds {
    std::string lifeHeart = "lifeHeart";
    std::string ammo = "ammo";
    std::string jump = "jump";
    std::string grounded = "grounded";
  };

  // --- fields ---
  Vector2 moveNormalDir;  // x strafe (right +), y forward (+), each -1..1
  float vertVelocity = 0.0f;
  CharacterController* characterController = nullptr;
  float gravity = 20.0f;
  float SpeedValue = 7.0f;
  float currentSpeed = 0.0f;
  float jumpSpeed = 11.0f;
  float MAX_NEGATIVE_SPEED_VALUE = 30.0f;
  bool isFly = false;
  int fragsCount = 0;
  GameObject* shadowPlane = nullptr;
  BonusSounds bonusSounds;
  ICharacterAudio* BonusAudioSource = nullptr;
  ICharacterAudio* footstepsAudio = nullptr;
  Event<CharacterMotor*> PlayerCrashed;
  Event<CharacterMotor*> PlayerRespawned;
  Event<Vehicle*> PlayerSitCar;
  Event<Vehicle*> PlayerLeaveCar;
  Event<CharacterMotor*, int> DamagedBySomeone;
  PlayerInfo playerInfo;
  IPlayerWeapons* playerWeaponManager = nullptr;
  ICharacterAnimation* characterAnimation = nullptr;
  IPlayerClothing* playerClothingManager = nullptr;
  ICharacterChat* chatController = nullptr;
  IDamageReciver* damageReciver = nullptr;  // the root's, which heals go through
  float timeInAir = 0.0f;
  bool isJetFlying = false;
  TeamID myTeam = TeamID::None;
  bool isNowShooting = false;
  int lastDamagedMeViewId = 0;
  int lastKillerId = 0;
  std::vector<int> myDamagers;
  Vehicle* myCar = nullptr;
  int mySittingCarViewId = -1;
  bool isClone = false;
  bool isInCar = false;
  float lastAtGunPointTime = 0.0f;
  Transform* hudPivot = nullptr;
  Transform* topBody = nullptr;  // the upper body pitched by the aim
  Vector3 bufMoveDir;
  float prevVelocityX = 0.0f, prevVelocityY = 0.0f;
  JetPack* myJetPack = nullptr;
  Vector3 TargetAndLookPoint;
  bool isInRotatingState = false;
  float lastShootTime = 0.0f;
  bool isPaused = false;
  int shadowPlaneLayers = ~0;
  Transform* grenagePivot = nullptr;
  std::vector<std::string> killSXs{"death"};  // death clips, one played at random
  Ref<GameObject> killFXgo;                   // the death effect shown, or none
  // Third-person camera values in force (a drawn weapon may override entries) and the
  // character's own, from its TPSCamSettingsList at creation.
  TPSCamSettingsArray camFollowSettings;
  TPSCamSettingsArray defaultCamFollowSettings;

  static CharacterMotorStatics& Statics();
  static Event<CharacterMotor*>& ScoreChanged() { return Statics().ScoreChanged; }

  // --- properties ---
  float HP() const { return playerInfo.hitPoints; }
  int ViewId() const;
  NetworkView* networkView() const { return view_; }
  bool IsMine() const;
  bool IsAlive() const { return playerInfo.hitPoints > 0; }
  bool IsDestructed() const { return IsAlive(); }
  bool IsThisIdKillerAssist(int damagerId) const;
  // The character whose view is `lastKillerId`, or null when that view is gone.
  CharacterMotor* LastKiller() const;
  // Whether a remote call on this character's view came from the device that drives it.
  bool FromOwner(const NetMessageInfo& info) const;
  PlayerHealth* health() const { return health_.get(); }
  CharacterReplication* replication() const { return replication_.get(); }

  // --- hit points, death and respawn ---
  void ApplyDamage(float val, int fromWhom) override;
  void ApplyDamage(float val, BodyPart bodyPart, int fromWhom);
  void ApplyHeal(float val) override;
  void Respawn();
  void HandleRevenge() { lastKillerId = -1; }

  // --- shooting and throwing (replicated to the other devices) ---
  void StartShoot(float holdStrength) override;
  void StopShooting() override;
  void PushBulletForRPC(Vector3 pos, Vector3 rot, float timeSinceGameStart) override;
  void ThrowBulletForRPC(Vector3 pos, Vector3 rot, float strength) override;
  void PushBullet();
  void ApplyMeleeAttack();
  void OnCursorFindAim();
  void OnCursorLostAim();
  void ThrowGrenade(BulletType grenadeType);
  void ThrowGrenade(int grenadeType) override;
  void ThrowGrenadeAnimEvent();
  void ThrowGrenadeAnimEventEnd();

  // --- vehicle seats ---
  // The seat of the vehicle this character sits in, or null (on foot, or the view is gone).
  IPlayerSittableVehicle* SittingVehicle() const;
  void OnEnterCar(int carViewId);
  void OnLeaveCar(int carViewId);
  // The seat handlers of "OnEnterCarRPC" and "OnLeaveCarRPC" (also run for late joiners).
  void OnEnterCarRPC(int carViewId);
  void OnLeaveCarRPC(int carViewId);

  // --- movement and facing ---
  void Jump();
  bool CanJump() const;
  bool IsGrounded() const;
  void SetTargetAndLookPoint(Vector3 point, CamMode camMode);
  void SetGunTargetPoint(Vector3 /*v*/) {}
  float HorizontalDeltaAngleToTarget() const;
  void RotateToTargetPoint(std::function<void()> actionOnRotationComplete);
  float GetRunDir() const;
  void EnableShadow(bool enable);

  // --- pause mode, jet pack, weapons ---
  void EnterPauseMode();
  void OutFromPauseMode();
  void OnStartJetFlying();
  void OnStopJetFlying();
  void SelectNextWeapon(int sign);
  void SelectWeapon(int weaponId);
  int GetWeaponIndex() const;

  // --- bodyguard (one at a time, spawned ahead and to the left) ---
  // Spawns the catalog bodyguard `guardId` beside the character; false for an unknown id.
  bool CallBodyguard(const std::string& guardId);
  void DestroyCurrentBodyguard();
  GameObject* MyBodyguard() const { return myBodyguard_.get(); }

  // --- score and counters (the match controller credits them) ---
  void AddScore(int score);
  void SetScore(int score);
  void HandleMakeKill();
  void HandleMakeKillAssist();
  void HandleMyDeath();
  void ResetFragsCount();
  void ResetOnPlayAgain();
  void OnNewPlayerJoined();

  // --- engine hooks ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
  void OnDestroy() override;

  // The spawn data of the match controller: [name, team, hat, eyes, smile, shoes].
  void ApplySpawnData(const NetArray& data);

 private:
  Sequence StartCRT();
  Sequence JumpCRT();
  Sequence RotateToTargetPointCRT(std::function<void()> action);
  void FindLinks();
  void RegisterRemoteCalls();
  void CheckStartMoving();
  void UpdateVerticalSpeed(float dt);
  void MovementStep(float dt);
  void MarkPlayersInSight();
  void PlaceShadow();
  void PlayFootstepsClip(const std::string& clip);
  void OnEnterPauseModeRPC();
  void OnOutFromPauseModeRPC();
  void OnStartJetFlyingRPC();
  void OnStopJetFlyingRPC();
  void TellDestroyed();
  void SetSeatedBody(bool seated);

  NetworkView* view_ = nullptr;
  Ref<PlayerHealth> health_;
  Ref<CharacterReplication> replication_;
  Ref<GameObject> myBodyguard_;
};

}  // namespace bf
