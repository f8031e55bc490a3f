// One side's flag in capture the flag: it stands at home, is carried over an enemy's head,
// lies where its carrier fell, and goes home when captured or returned. The master client owns
// the flags and alone judges touches; every change reaches the others through remote calls
// from it (a drop carries the spot, so every device shows the flag in one place).
#pragma once

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class CaptureFlagModeManager;
class CharacterMotor;
class FlagPoint;
class NetworkView;
struct NetMessageInfo;

class Flag : public Component {
 public:
  static constexpr int SCENE_VIEW_ID_BASE = 21;  // + 0 for side A, + 1 for side B
  static constexpr float CARRY_HEIGHT = 1.8f;
  static constexpr float CARRIED_SCALE = 0.5f;
  static constexpr float TOUCH_RADIUS = 1.3f;  // metres on the ground plane
  static constexpr float TOUCH_HEIGHT = 2.6f;
  // A flag dropped this far below its home fell off the map: it goes home instead.
  static constexpr float LOST_DEPTH = 12.0f;

  TeamID myTeam = TeamID::None;
  Ref<CharacterMotor> myOwner;  // the carrier
  Vector3 initPos;
  bool isOnBase = true;
  CaptureFlagModeManager* captureFlagModeManager = nullptr;

  bool carried() const { return myOwner.get() != nullptr; }
  bool dropped() const { return !carried() && !isOnBase; }
  // The flag of `team` in the scene, or null.
  static Flag* Of(TeamID team);

  // Remote calls, from the master client.
  void SetFlagBusy(int ownerId);
  void OnDropR(Vector3 position);
  // On the master client: the carrier lets go here.
  void OnDrop();
  void OnMatchFinished();

  // The judge's checks (master client, every frame); public for tests.
  void JudgeTouches();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Sequence TintCRT();
  void RegisterRemoteCalls();
  bool FromMaster(const NetMessageInfo& info) const;
  void JudgeCarrier(CharacterMotor& carrier);
  void JudgeToucher();
  void SendHome();
  void OnPlayerJoined();
  void SetScale(float s);
  CaptureFlagModeManager* Manager();

  NetworkView* view_ = nullptr;
  Vector3 baseScale_{1, 1, 1};
  bool hadCarrier_ = false;  // a carrier was set and has not let go (he may have left the room)
};

}  // namespace bf
