// The match window's touch input: the look drag (its per-frame pixel delta and the accumulated
// look offset the cameras turn by), the shoot, jump, reload, grenade, zoom, camera and vehicle
// buttons, the auto-shoot switch, and the joystick's output handed to the local character.
// On a desktop the mouse is a finger; a captured pointer drives the look drag by itself.
#pragma once

#include "camera_input/i_joystick_listener.h"
#include "data/game_types.h"
#include "match/match_seams.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class GameInputController;
class GameObject;
class JoystickController;
class LongTapButton;
class Toggle;

// Per-device statics: the live controller and the static events.
struct GameInputControllerStatics {
  GameInputController* instance = nullptr;
  Event<> RotationStarted;
  Event<> RotationFinished;
  Event<bool> AutoshootToggled;
};

class GameInputController : public Component, public IJoystickListener, public IGameInput {
 public:
  static constexpr float MAX_LOOK_PITCH = 60.0f;
  static constexpr float MIN_LOOK_PITCH = -70.0f;
  static constexpr float DRAG_DEGREES_PER_WIDTH = 320.0f;
  static constexpr float SNIPER_DRAG_DEGREES = 50.0f;
  static constexpr int NO_FINGER = -1;
  // The look drag of a captured desktop pointer (not a finger of the screen).
  static constexpr int CAPTURED_POINTER = -2;

  // --- fields ---
  Ref<JoystickController> myJoystick;
  Vector2 mouseDelta;     // this frame's look drag, pixels
  Vector2 joystickDelta;  // last value from the joystick
  ShootBtnMode shootBtnMode = ShootBtnMode::ShootOnDown;
  Ref<LongTapButton> shootLongTapBtn;
  Ref<GameObject> shootNormalBtn;
  Ref<GameObject> sniperModeBtn;
  Ref<Toggle> autoshootToggle;
  Vector2 moveOffset;      // degrees: x yaw (unbounded), y pitch in MIN..MAX_LOOK_PITCH
  Vector2 baseMoveOffset;  // look offset at the start of the current drag
  bool autoshootEnabled = false;
  float _inwWidthGrad = 0.0f, _inwHeightGrad = 0.0f;  // degrees per pixel
  int fingerId = NO_FINGER;
  Vector3 startTouchPos, prevTouchPos, curTouchPos;
  float jumpBtnDownTime = 0.0f;

  // --- statics ---
  static GameInputControllerStatics& Statics();
  static GameInputController* instance() { return Statics().instance; }
  static Event<>& RotationStarted() { return Statics().RotationStarted; }
  static Event<>& RotationFinished() { return Statics().RotationFinished; }
  static Event<bool>& AutoshootToggled() { return Statics().AutoshootToggled; }

  // --- handlers of the match window's widgets ---
  // Look area pressed: the touch that has just begun (the last one, when several have).
  void GeneralListenerAreaTouchDown();
  // Look area pressed by a known finger (the widget's pointer event).
  void GeneralListenerAreaTouchDown(int finger, Vector2 position);
  void GeneralListenerAreaTouchUp();
  // Released by a known finger; another finger's release leaves the drag alone.
  void GeneralListenerAreaTouchUp(int finger);
  void ShootBtnDown();
  void ShootBtnDown(int finger, Vector2 position);
  void ShootBtnUp();
  void ShootBtnUp(float holdDuration);
  // The shoot button released by a known finger (its look drag ends, another finger's stays),
  // without and with the hold of a charged weapon.
  void ShootBtnReleased(int finger);
  void ShootBtnReleased(int finger, float holdDuration);
  void OnJumpBtn();
  void OnJumpBtnUp() {}
  void ReloadBtnClick();
  void GrenadeThrowBtnClick(int grenadeType);
  void EnterSniperModeBtnClick();
  void OnToggleCamerasBtnTap();
  void ChangeCameraType();
  void EnterCarBtnClick();
  void LeaveCarBtnClick();
  void OnAutoshootToggle(bool toggle);
  void SetShootBtnMode(ShootBtnMode mode) { shootBtnMode = mode; }
  void ShowSniperModeBtn(bool show);
  void EnterSniperMode(bool enter);
  void StopAll() override;
  void SetDelta(Vector2 delta) override;

  // --- desktop stand-ins ---
  // Shooting by the mouse button while the pointer is captured (the look drag runs already).
  void PressShoot();
  void ReleaseShoot();
  // A captured pointer turns the view without a button held: its movement is the drag.
  void BeginCapturedLook();
  void EndCapturedLook();
  bool capturedLook() const { return fingerId == CAPTURED_POINTER; }

  // One frame of the look drag (run by Update; public for the frame order of tests).
  void UpdateMouseDeltaMove();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartDrag(int finger, Vector2 position);
  void EndDrag();
  bool FingerPosition(int finger, Vector2& out) const;
  void ShowNormalShootBtn();
  void ReleaseChargedShot(float holdDuration);
  void RefreshDragScales();
  bool sniperScales_ = false;
  int scalesWidth_ = 0, scalesHeight_ = 0;
  float scalesSensitivity_ = 0.0f;
};

}  // namespace bf
