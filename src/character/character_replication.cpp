/*
 * Carries a character's state and actions from the owner's device to its clones. Movement goes
 * through a stream: received samples are checked, stamped and buffered, and LateUpdate places the
 * clone from that buffer. Actions go as remote calls, which are dropped unless the motor confirms
 * that they come from the owner. Shooting starts and stops at once on the owner and is then sent
 * to the others, while bullets and grenades are sent to all, the owner included. A grenade takes
 * two steps: ThrowGrenade starts the animation, and an event in that animation releases the
 * grenade.
 */
#include "character/character_replication.h"

#include <cmath>

#include "character/character_animation.h"
#include "character/character_motor.h"
#include "character/character_seams.h"
#include "platform/core/game_object.h"
#include "platform/core/general_utils.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/net/network.h"
#include "weapons/base_grenade.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"
#include "weapons/weapons_pool_manager.h"
#include "weapons/weapons_seams.h"

namespace bf {

namespace {

// One NaN or infinite component rejects the whole vector, as it would otherwise spread through all
// later arithmetic on the position.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsHandGrenade(BulletType type) {
  return type == BulletType::Grenade || type == BulletType::SmokeGrenade ||
         type == BulletType::MolotovGrenade;
}

// The weapon set's count of a hand-grenade kind; null for the other kinds.
int* GrenadeCount(PlayerWeaponManager& set, BulletType type) {
  // Returns a pointer into the set, so that the same lookup serves both the check before a throw
  // and the decrement at the release.
  switch (type) {
    case BulletType::Grenade:
      return &set.grenadesCount;
    case BulletType::SmokeGrenade:
      return &set.smokeGrenadesCount;
    case BulletType::MolotovGrenade:
      return &set.molotovGrenadesCount;
    default:
      return nullptr;
  }
}

CharacterAnimation* AnimationOf(const GameObject* go) {
  return go->GetComponentInChildren<CharacterAnimation>(true);
}

}  // namespace

void CharacterReplication::Awake() {
  motor_ = GetComponent<CharacterMotor>();
  view_ = GetComponent<NetworkView>();
  // The handlers use the motor without a null check, so they are registered only when it exists.
  if (motor_ && view_) RegisterRemoteCalls();
}

// Each name and argument list has to match the view_->RPC call that sends it, so change both ends
// together.
void CharacterReplication::RegisterRemoteCalls() {
  // Every call here comes from the device that drives the character; others are dropped.
  view_->RegisterRPC(
      "UpdStateOnNew", this,
      [this](float hp, int frags, int score, int car, std::string gunId, const NetMessageInfo& info) {
        if (motor_->FromOwner(info)) UpdStateOnNew(hp, frags, score, car, gunId);
      });
  view_->RegisterRPC("StartShootRPC", this, [this](float strength, const NetMessageInfo& info) {
    if (motor_->FromOwner(info)) StartShootRPC(strength);
  });
  view_->RegisterRPC("StopShootingRPC", this, [this](const NetMessageInfo& info) {
    if (motor_->FromOwner(info)) StopShootingRPC();
  });
  view_->RegisterRPC("PushBulletRPC", this,
                     [this](Vector3 pos, Vector3 rot, float t, const NetMessageInfo& info) {
                       if (!motor_->FromOwner(info)) return;
                       // The shot goes through the weapon this device holds for the character when
                       // the call arrives; with none, it is dropped.
                       if (BaseWeaponScript* w = currentWeapon()) w->ShootFromRPC(pos, rot, t);
                     });
  view_->RegisterRPC("ThrowBulletRPC", this,
                     [this](Vector3 pos, Vector3 rot, float strength, const NetMessageInfo& info) {
                       if (!motor_->FromOwner(info)) return;
                       if (BaseWeaponScript* w = currentWeapon()) w->ThrowFromRPC(pos, rot, strength);
                     });
  view_->RegisterRPC("ThrowGrenadeRPC", this, [this](uint8_t type, const NetMessageInfo& info) {
    if (motor_->FromOwner(info)) ThrowGrenadeRPC(type);
  });
  view_->RegisterRPC("ThrowGrenadeEvR", this,
                     [this](Vector3 pos, Vector3 dir, uint8_t type, const NetMessageInfo& info) {
                       if (motor_->FromOwner(info)) ThrowGrenadeEvR(pos, dir, type);
                     });
}

PlayerWeaponManager* CharacterReplication::weapons() const {
  return gameObject()->GetComponentInChildren<PlayerWeaponManager>(true);
}

BaseWeaponScript* CharacterReplication::currentWeapon() const {
  PlayerWeaponManager* set = weapons();
  return set ? set->CurrentWeapon.get() : nullptr;
}

// --- the state stream --------------------------------------------------------------------------

void CharacterReplication::OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& info) {
  if (!motor_) return;
  if (stream.isWriting()) {
    WriteState(stream);
  } else if (motor_->FromOwner(info)) {
    ReadState(stream);
  }
}

void CharacterReplication::WriteState(NetStream& stream) {
  // The order and types here have to match the reads in ReadState: position, heading, movement,
  // upper body pitch.
  stream.SendNext(transform()->position());
  stream.SendNext(transform()->eulerAngles().y);
  stream.SendNext(motor_->moveNormalDir);
  stream.SendNext(UpperBodyPitch());
}

void CharacterReplication::ReadState(NetStream& stream) {
  Vector3 pos = stream.ReceiveNext<Vector3>();
  float yaw = stream.ReceiveNext<float>();
  Vector2 move = stream.ReceiveNext<Vector2>();
  float spine = stream.ReceiveNext<float>();
  // Checked only after all four reads, so that nothing is stored from a bad sample: one bad value
  // drops it whole and the clone goes on with the earlier ones.
  if (!stream.ok() || !Finite(pos) || !std::isfinite(yaw) || !std::isfinite(move.x) ||
      !std::isfinite(move.y) || !std::isfinite(spine))
    return;
  recivedPlayerPos = pos;
  recivedPlayerRotY = yaw;
  motor_->moveNormalDir = {Mathf::Clamp(move.x, -1.0f, 1.0f), Mathf::Clamp(move.y, -1.0f, 1.0f)};
  cloneSpineEules = spine;
  // The stamp is the time of arrival read on this device, not a time sent by the owner.
  // UpdateClonePosition compares it with the same clock.
  double now = Network::time();
  BufferedPositions.emplace_back(pos, now, spine, yaw);
  // The cutoff is the moment now on display: with the 0.2 s delay, a sample arriving at 10.0 trims
  // against 9.8.
  CloneBuffer::Trim(BufferedPositions, now - CloneBuffer::DISPLAY_DELAY);
}

float CharacterReplication::UpperBodyPitch() const {
  Transform* top = motor_->topBody;
  return top ? top->eulerAngles().x : 0.0f;
}

void CharacterReplication::SetUpperBodyPitch(float degrees) {
  if (Transform* top = motor_->topBody) ExtensionsMethods::SetLocalEulerX(top, degrees);
}

// --- the clone's place -------------------------------------------------------------------------

void CharacterReplication::LateUpdate() {
  if (motor_ && !motor_->IsMine()) UpdateClonePosition();
}

void CharacterReplication::UpdateClonePosition() {
  // A seated clone is carried by its vehicle.
  if (motor_->isInCar || BufferedPositions.empty()) return;
  if (BufferedPositions.size() == 1) return Place(BufferedPositions.front());
  double displayTime = Network::time() - CloneBuffer::DISPLAY_DELAY;
  int found = CloneBuffer::LastOlderThan(BufferedPositions, displayTime);
  // No sample is old enough to show yet, so the clone stays where it is.
  if (found < 0) return;
  index = found;
  // The newest sample is already older than the display time. The clone holds it and does not run
  // on past the last known place.
  if (index == static_cast<int>(BufferedPositions.size()) - 1) return Place(BufferedPositions.back());
  Interpolate(BufferedPositions[index], BufferedPositions[index + 1], displayTime);
}

void CharacterReplication::Place(const BufferRecord& record) {
  // Only the heading comes from the sample; the other two angles keep what this device has.
  Vector3 euler = transform()->eulerAngles();
  transform()->SetPositionAndRotation(record.pos, Quaternion::Euler(euler.x, record.eulerY, euler.z));
  SetUpperBodyPitch(record.spineAngle);
}

void CharacterReplication::Interpolate(const BufferRecord& a, const BufferRecord& b, double displayTime) {
  double span = b.time - a.time;
  // The share of the way from a to b: with samples at 10.0 and 10.1 and a display time of 10.025
  // it is 0.25. Two samples with the same stamp would divide by zero, so b is taken outright.
  smt = span > 0 ? static_cast<float>((displayTime - a.time) / span) : 1.0f;
  float t = Mathf::Clamp01(smt);
  Vector3 euler = transform()->eulerAngles();
  q1 = Quaternion::Euler(euler.x, a.eulerY, euler.z);
  q2 = Quaternion::Euler(euler.x, b.eulerY, euler.z);
  transform()->SetPositionAndRotation(a.pos + (b.pos - a.pos) * t, Quaternion::Slerp(q1, q2, t));
  // DeltaAngle takes the short way round: from 350 to 10 the difference is 20, so halfway gives
  // 360, where plain interpolation would swing through 180.
  SetUpperBodyPitch(a.spineAngle + t * Mathf::DeltaAngle(a.spineAngle, b.spineAngle));
}

// --- late joiners ------------------------------------------------------------------------------

void CharacterReplication::OnNewPlayerJoined() {
  if (!view_ || !motor_->IsMine()) return;
  BaseWeaponScript* w = currentWeapon();
  // Goes to all the others and not just to the newcomer, so devices that already know the
  // character apply it again. An empty gun id stands for no weapon.
  view_->RPC("UpdStateOnNew", RpcTarget::Others, motor_->playerInfo.hitPoints, motor_->fragsCount,
             motor_->playerInfo.score, motor_->mySittingCarViewId, w ? w->gunId() : std::string());
}

void CharacterReplication::UpdStateOnNew(float newHP, int frags, int score, int myCurrentSittingCar,
                                         const std::string& gunId) {
  if (motor_->IsMine()) return;
  PlayerInfo& info = motor_->playerInfo;
  // A value that is not finite leaves the health as it was; with a maximum of 100, a received 150
  // becomes 100.
  if (std::isfinite(newHP)) info.hitPoints = Mathf::Clamp(newHP, 0.0f, static_cast<float>(info.max_hp));
  motor_->SetScore(score);
  motor_->fragsCount = frags;
  // -1 means not seated. It is skipped, so this call never takes a clone out of a vehicle.
  if (myCurrentSittingCar != -1) motor_->OnEnterCarRPC(myCurrentSittingCar);
  if (PlayerWeaponManager* set = weapons(); set && !gunId.empty()) set->SelectWeapon(gunId);
}

// --- shooting ----------------------------------------------------------------------------------

void CharacterReplication::StartShoot(float holdStrength) { StartShoot(holdStrength, false); }

void CharacterReplication::StartShoot(float holdStrength, bool turned) {
  // The flag stays set until StopShootingRPC clears it, so a held trigger starts only one burst.
  if (!motor_->IsMine() || motor_->isNowShooting) return;
  // With a shootDuration of 0.5 and the last shot at 10.0, a try at 10.3 is refused and one at
  // 10.5 passes.
  if (BaseWeaponScript* w = currentWeapon())
    if (Time::time() - motor_->lastShootTime < w->shootDuration || w->isReloading) return;
  ICharacterMatch* match = CharacterSeams::Current().match;
  // Without a match controller the character counts as third person, and so turns before it fires.
  bool thirdPerson = !match || match->CurrentCameraMode() == CameraMode::TPS;
  if (thirdPerson && !turned) {
    // A turn is already under way, so this request is dropped and not queued.
    if (motor_->isInRotatingState) return;
    // First turn to the aim point, then fire (the turn's end fires without turning again).
    if (motor_->HorizontalDeltaAngleToTarget() > 1.0f) {
      // The callback goes through the checks above once more, as a reload or another shot may have
      // begun during the turn.
      motor_->RotateToTargetPoint([this, holdStrength] { StartShoot(holdStrength, true); });
      return;
    }
  }
  motor_->isNowShooting = true;
  // Called directly and then sent to Others only, so the owner fires without waiting for the
  // network and doesn't fire twice.
  StartShootRPC(holdStrength);
  if (view_) view_->RPC("StartShootRPC", RpcTarget::Others, holdStrength);
}

void CharacterReplication::StartShootRPC(float strength) {
  BaseWeaponScript* w = currentWeapon();
  if (!w) return;
  // Clones record the time as well, but only the owner's StartShoot compares against it.
  motor_->lastShootTime = Time::time();
  w->StartShooting(strength);
  if (CharacterAnimation* anim = AnimationOf(gameObject())) anim->Shoot();
}

void CharacterReplication::StopShooting() {
  if (!motor_->IsMine()) return;
  StopShootingRPC();
  if (view_) view_->RPC("StopShootingRPC", RpcTarget::Others);
}

void CharacterReplication::StopShootingRPC() {
  motor_->isNowShooting = false;
  if (CharacterAnimation* anim = AnimationOf(gameObject())) anim->UnShoot();
  if (BaseWeaponScript* w = currentWeapon()) w->StopShooting();
}

void CharacterReplication::PushBullet() {
  BaseWeaponScript* w = currentWeapon();
  // A weapon whose object is inactive, itself or through a parent, fires nothing even if the
  // animation event arrives.
  if (w && w->gameObject()->activeInHierarchy()) w->PushBullet();
}

void CharacterReplication::ApplyMeleeAttack() {
  if (PlayerWeaponManager* set = weapons()) set->ApplyMeleeAttack();
}

void CharacterReplication::PushBulletForRPC(Vector3 pos, Vector3 rot, float timeSinceGameStart) {
  // Nothing is fired here directly: the target is All, so the owner's own shot also comes through
  // the PushBulletRPC handler.
  if (view_) view_->RPC("PushBulletRPC", RpcTarget::All, pos, rot, timeSinceGameStart);
}

void CharacterReplication::ThrowBulletForRPC(Vector3 pos, Vector3 rot, float strength) {
  if (view_) view_->RPC("ThrowBulletRPC", RpcTarget::All, pos, rot, strength);
}

// --- grenades ----------------------------------------------------------------------------------

void CharacterReplication::ThrowGrenade(BulletType grenadeType) {
  if (!motor_->IsMine() || !view_) return;
  // Only the three hand-grenade kinds need one in stock; other types pass unchecked. The count is
  // not lowered here but in ThrowGrenadeAnimEvent, when the grenade leaves the hand.
  if (IsHandGrenade(grenadeType)) {
    PlayerWeaponManager* set = weapons();
    int* count = set ? GrenadeCount(*set, grenadeType) : nullptr;
    if (!count || *count <= 0) return;
  }
  // With no callback the throw doesn't wait for the turn to end.
  motor_->RotateToTargetPoint(nullptr);
  view_->RPC("ThrowGrenadeRPC", RpcTarget::All, static_cast<uint8_t>(grenadeType));
}

void CharacterReplication::ThrowGrenadeRPC(uint8_t grenadeType) {
  // Kept for ThrowGrenadeAnimEvent, which gets no argument and reads the kind from here.
  bufGrenadeType = static_cast<BulletType>(grenadeType);
  if (CharacterAnimation* anim = AnimationOf(gameObject())) anim->ThrowGrenade();
  if (BaseWeaponScript* w = currentWeapon()) w->OnPlyerThrowGrenade();
}

void CharacterReplication::ThrowGrenadeAnimEvent() {
  // Clones play the throw animation too. Without this check each device would send its own
  // release, and every one of them would spawn a grenade everywhere.
  if (!motor_->IsMine() || !view_) return;
  if (PlayerWeaponManager* set = weapons()) {
    // Stops at zero, as the stock may have changed between the check in ThrowGrenade and this
    // event.
    if (int* count = GrenadeCount(*set, bufGrenadeType)) *count = std::max(*count - 1, 0);
    if (IWeaponsWindow* w = WeaponsSeams::Current().gameWindow)
      w->SetGrenades(set->grenadesCount, set->smokeGrenadesCount, set->molotovGrenadesCount);
  }
  Transform* pivot = motor_->grenagePivot ? motor_->grenagePivot : transform();
  view_->RPC("ThrowGrenadeEvR", RpcTarget::All, pivot->position(), pivot->forward(),
             static_cast<uint8_t>(bufGrenadeType));
}

void CharacterReplication::ThrowGrenadeEvR(Vector3 pos, Vector3 dir, uint8_t grenadeType) {
  WeaponsPoolManager* pools = WeaponsPoolManager::instance();
  if (!pools || !Finite(pos) || !Finite(dir)) return;
  GameObject* go = pools->SpawnGrenade(pos, Quaternion::Euler(dir), grenadeType);
  if (!go) return;
  // A zero vector has no direction to face, so the grenade then keeps its spawn rotation.
  if (dir.sqrMagnitude() > 0) go->transform()->SetForward(dir);
  if (auto* grenade = go->GetComponent<BaseGrenade>()) {
    // The thrower is filled in before Throw, so it is already known when the grenade starts to
    // move.
    grenade->parentView.Reset(view_);
    grenade->parentViewID = motor_->ViewId();
    grenade->Throw(GRENADE_THROW_STRENGTH, GRENADE_THROW_TORQUE);
  }
}

void CharacterReplication::ThrowGrenadeAnimEventEnd() {
  // Has no owner check, unlike ThrowGrenadeAnimEvent, so clones run it as well at the end of their
  // own animation.
  if (PlayerWeaponManager* set = weapons()) set->HideCurrentGun(false);
}

}  // namespace bf
