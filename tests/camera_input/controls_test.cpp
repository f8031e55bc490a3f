// The on-screen controls driven by synthetic touches: the floating joystick, the look drag and
// its pitch limits, the hold buttons, auto-shoot's switch and its stored choice, releasing
// everything, the camera buttons, the keyboard stand-ins and the look sensitivity.
#include <cmath>
#include <functional>
#include <memory>

#include "camera_input/gamepad_controls.h"
#include "camera_input/long_tap_button.h"
#include "camera_input/look_sensitivity.h"
#include "camera_input/pointer_capture.h"
#include "camera_input/touch_controls_switch.h"
#include "camera_input_fixture.h"
#include "data/storage_controller.h"
#include "match/match_seams.h"
#include "platform/core/time.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"

namespace bf::test {
namespace {

using ControlsTest = CameraInputTest;

constexpr int FINGER = 3;
// A second touch id, for tests in which two fingers are down at once.
constexpr int OTHER_FINGER = 4;
const Vector2 STICK_AT{300, 260};  // inside the joystick's area (left part of the screen)
const Vector2 LOOK_AT{760, 330};   // open look area between the stick and the buttons

TEST_F(ControlsTest, JoystickGivesUnitDirectionsWhereverItIsDraggedAndStopsOnRelease) {
  StartMatch();
  JoystickController* stick = input->myJoystick.get();
  ASSERT_NE(stick, nullptr);
  Down(FINGER, STICK_AT);
  EXPECT_TRUE(stick->isActive);
  EXPECT_TRUE(Named(MatchControls::JOYSTICK_RING)->activeSelf());
  // The offsets run from a single pixel to far outside the joystick's area, such as {400, 380},
  // which ends at (700, 640). Neither a tiny nor a huge drag may change the length of the result.
  const Vector2 offsets[] = {{1, 0}, {0, -1}, {37, -90}, {-250, 10}, {400, 380}, {-0.6f, 0.8f}};
  for (Vector2 d : offsets) {
    Move(FINGER, STICK_AT + d);
    Vector2 out = input->joystickDelta;
    EXPECT_NEAR(out.magnitude(), 1.0f, 1e-4f) << d.x << "," << d.y;
    // For two unit vectors a dot product of 1 means the same direction. The offset {37, -90} is
    // about 97.3 long and must come out near (0.38, -0.92).
    EXPECT_NEAR(Vector2::Dot(out, d.normalized()), 1.0f, 1e-4f) << d.x << "," << d.y;
    EXPECT_EQ(player->moveNormalDir, out);
  }
  // Back on the touch point: no direction.
  Move(FINGER, STICK_AT);
  // A zero offset has no direction to normalise, so it must give exactly zero.
  EXPECT_EQ(input->joystickDelta, Vector2::zero());
  Move(FINGER, STICK_AT + Vector2{0, 50});
  // The finger lifts while 50 px off centre, so the zero that follows comes from the release and
  // not from the finger's position.
  Up(FINGER);
  EXPECT_EQ(input->joystickDelta, Vector2::zero()) << "lifting the finger stops on the same frame";
  EXPECT_EQ(player->moveNormalDir, Vector2::zero());
  EXPECT_FALSE(stick->isActive);
  EXPECT_FALSE(Named(MatchControls::JOYSTICK_RING)->activeSelf());
}

TEST_F(ControlsTest, JoystickKeepsItsFingerWhileAnotherTouchesItsArea) {
  StartMatch();
  Down(FINGER, STICK_AT);
  Move(FINGER, STICK_AT + Vector2{0, 40});
  Down(OTHER_FINGER, STICK_AT + Vector2{120, 0});
  // Had the second finger taken over the stick, its drag to the right would give (1, 0). The y of
  // 1 shows that the first finger's upward drag still counts.
  Move(OTHER_FINGER, STICK_AT + Vector2{220, 0});
  EXPECT_NEAR(input->joystickDelta.y, 1.0f, 1e-4f);
  Up(OTHER_FINGER);
  EXPECT_NEAR(input->joystickDelta.y, 1.0f, 1e-4f) << "the other finger's release leaves the stick alone";
  Up(FINGER);
  EXPECT_EQ(input->joystickDelta, Vector2::zero());
}

TEST_F(ControlsTest, KeyboardAxesMoveTheCharacterOnlyOnADesktopWhileTheStickIsFree) {
  StartMatch();
  InputInjector::KeyDown(KeyCode::RightArrow);
  InputInjector::KeyDown(KeyCode::UpArrow);
  // Leaves the key axes time to reach their full value of 1 each, which gives the length sqrt(1 +
  // 1) = 1.414.
  Frames(40);
  EXPECT_NEAR(input->joystickDelta.magnitude(), std::sqrt(2.0f), 1e-3f) << "diagonal keys are not normalised";
  EXPECT_EQ(player->moveNormalDir, input->joystickDelta);
  // Holding the stick wins over the keys.
  Down(FINGER, STICK_AT);
  // Both arrow keys are still down here, so an x of -1 can only come from the stick.
  Move(FINGER, STICK_AT + Vector2{-30, 0});
  EXPECT_NEAR(input->joystickDelta.x, -1.0f, 1e-4f);
  Up(FINGER);
  GameController::Statics().isMobile = true;
  // The keys are still held after the stick is let go, so the zero below is due to the mobile flag
  // alone.
  Frames(2);
  EXPECT_EQ(input->joystickDelta, Vector2::zero()) << "a phone has no keyboard stand-in";
  GameController::Statics().isMobile = false;
}

TEST_F(ControlsTest, LookDragTurnsTheFirstPersonViewAndContinuesAfterARelease) {
  StartMatch();
  float yaw0 = Yaw(player->transform());
  Down(FINGER, LOOK_AT);
  // Each Move ticks a frame, so the drag arrives as four steps of 32 px, or 8 degrees each.
  for (int i = 1; i <= 4; ++i) Move(FINGER, LOOK_AT + Vector2{32.0f * i, 0});
  // 320 degrees over the screen's width: 128 px of 1280 is 32 degrees.
  EXPECT_NEAR(input->moveOffset.x, 32.0f, 1e-3f);
  // The value is 32 and not 8, so mouseDelta spans the whole drag since the touch went down and
  // not just the last frame's step.
  EXPECT_NEAR(input->mouseDelta.x, 32.0f, 1e-3f);
  Up(FINGER);
  EXPECT_EQ(input->mouseDelta, Vector2::zero()) << "no drag, no per-frame delta";
  // The character follows the offset over several frames, so its yaw is compared only after a
  // second.
  Frames(60);
  EXPECT_NEAR(Mathf::DeltaAngle(yaw0, Yaw(player->transform())), 32.0f, 0.1f);
  // A second drag continues from the offset the first one left.
  Down(FINGER, LOOK_AT);
  Move(FINGER, LOOK_AT + Vector2{-64, 0});
  Up(FINGER);
  // 64 px to the left are 16 degrees, taken from the 32 already there: 32 - 16 = 16. Starting
  // again from zero would give -16.
  EXPECT_NEAR(input->moveOffset.x, 16.0f, 1e-3f);
}

TEST_F(ControlsTest, PitchStopsAtItsLimitsAndReversingRespondsAtOnce) {
  StartMatch();
  Down(FINGER, {LOOK_AT.x, 100});
  for (int i = 1; i <= 10; ++i) Move(FINGER, {LOOK_AT.x, 100.0f + 60.0f * i});  // 600 px up = 150 degrees
  EXPECT_FLOAT_EQ(input->moveOffset.y, GameInputController::MAX_LOOK_PITCH);
  Move(FINGER, {LOOK_AT.x, 660});  // 40 px back down
  // The finger goes from y = 700 to 660, and 40 px are 10 degrees. They come straight off the
  // limit, so the part of the 150 degrees beyond it was dropped and not stored.
  EXPECT_NEAR(input->moveOffset.y, GameInputController::MAX_LOOK_PITCH - 10.0f, 1e-3f);
  Up(FINGER);
  Frames(60);
  // Dragging up looks up: the upper body pitches by the negative offset.
  Transform* body = player->topBody;
  ASSERT_NE(body, nullptr);
  // The literal -50 is the limit of 60 less the 10 degrees dragged back, with the sign turned. It
  // has to change together with MAX_LOOK_PITCH.
  EXPECT_NEAR(Mathf::DeltaAngle(0, body->localEulerAngles().x), -50.0f, 0.2f);
  Down(FINGER, {LOOK_AT.x, 600});
  // Another 600 px, this time downwards. Starting from +50, the 150 degrees would lead to -100, so
  // the offset has to stop at the lower limit.
  for (int i = 1; i <= 10; ++i) Move(FINGER, {LOOK_AT.x, 600.0f - 60.0f * i});
  EXPECT_FLOAT_EQ(input->moveOffset.y, GameInputController::MIN_LOOK_PITCH);
  Up(FINGER);
}

TEST_F(ControlsTest, ShootAndJumpButtonsReportPressAndRelease) {
  StartMatch();
  Frames(30);  // standing on the ground
  Vector2 shoot = CenterOf(MatchControls::SHOOT);
  Down(FINGER, shoot);
  EXPECT_EQ(shots->starts, 1);
  // The shoot button also takes the look finger, so one thumb can fire and aim. The 20 px drag
  // below gives 20 * 0.25 = 5 degrees to the left.
  EXPECT_EQ(input->fingerId, FINGER) << "the shoot button aims while held";
  Move(FINGER, shoot + Vector2{-20, 0});
  EXPECT_NEAR(input->moveOffset.x, -5.0f, 1e-3f);
  Up(FINGER);
  EXPECT_EQ(shots->stops, 1);
  EXPECT_EQ(input->fingerId, GameInputController::NO_FINGER);

  // A weapon that shoots on release: nothing on the press, one shot on the release.
  input->SetShootBtnMode(ShootBtnMode::ShootOnUp);
  Down(FINGER, shoot);
  EXPECT_EQ(shots->starts, 1);
  // Down has already ticked one frame, hence 53 here for 54 in all. 54 / 60 = 0.9 s, and 0.9 / 1.8
  // = 0.5 is the hold strength the weapon should get.
  Frames(53);  // 54 frames held: 0.9 s, half the hold period
  Up(FINGER);
  EXPECT_EQ(shots->starts, 2);
  // The release both starts and stops the weapon in this mode, so each count goes up by one on the
  // same frame.
  EXPECT_EQ(shots->stops, 2);
  EXPECT_NEAR(shots->lastHold, 0.5f, 0.02f);

  Vector2 jump = CenterOf(MatchControls::JUMP);
  Frames(1);
  float before = Time::time();
  Down(FINGER, jump);
  // Down ticks a frame, so the press is stamped with a time later than the one read just before
  // it.
  EXPECT_GT(input->jumpBtnDownTime, before);
  // Checked soon after the press, while the character is still rising and its vertical velocity is
  // positive.
  Frames(2);
  EXPECT_GT(player->vertVelocity, 0.0f) << "the character jumped";
  Up(FINGER);
}

TEST_F(ControlsTest, HoldButtonReportsHalfAPeriodAndCompletesOnce) {
  GameObject* go = GameObject::Create("Hold");
  auto* hold = go->AddComponent<LongTapButton>();
  int completed = 0;
  float reported = -1, incomplete = -1;
  hold->OnLongTapComplete.Subscribe([&] { ++completed; });
  hold->TouchUp.Subscribe([&](float v) { reported = v; });
  hold->OnLongTapUpIncomplete.Subscribe([&](float v) { incomplete = v; });
  device.Tick();
  // Calls the button directly instead of going through a touch, so no frame is ticked here and the
  // 54 frames below are the whole hold.
  hold->OnTouchDown();
  Frames(54);  // 0.9 s
  hold->OnTouchUp();
  EXPECT_NEAR(reported, 0.5f, 1e-3f);
  EXPECT_NEAR(incomplete, 0.5f, 0.02f);
  // Releasing clears the progress, so the next press starts from nothing.
  EXPECT_EQ(hold->progress, 0.0f);
  EXPECT_EQ(completed, 0);

  hold->OnTouchDown();
  Frames(180);  // 3 s, past the 1.8 s period
  // The hold completes while the button is still down, at 1.8 s. The count is the same after the
  // release, so letting go does not complete it a second time.
  EXPECT_EQ(completed, 1);
  hold->OnTouchUp();
  EXPECT_EQ(completed, 1);
  // -1 lies outside the range of a hold strength, so finding it unchanged proves that the event
  // was not raised.
  reported = -1;
  hold->OnTouchUp();  // a release without a press reports nothing
  EXPECT_EQ(reported, -1);
}

TEST_F(ControlsTest, AutoshootSwitchHidesTheShootButtonAndIsRemembered) {
  StartMatch();
  bool raised = false;
  GameInputController::AutoshootToggled().Subscribe([&](bool on) { raised = on; });
  GameObject* shootBtn = Named(MatchControls::SHOOT);
  EXPECT_TRUE(shootBtn->activeSelf());
  // A tap on the real widget, so the flag, the event, the hidden button and the stored value are
  // all checked as results of one press.
  ui::TapObject(device, Named(MatchControls::AUTOSHOOT), FINGER);
  EXPECT_TRUE(input->autoshootEnabled);
  EXPECT_TRUE(raised);
  EXPECT_FALSE(shootBtn->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("Autoshoot"), 1);

  // Controls built later (the next match) start with the stored choice.
  device.world().Destroy(Named(MatchControls::CANVAS));
  // Destroying takes effect at the end of a frame, so the old canvas has to be ticked away before
  // the new controls are built. After this the fixture's input pointer must not be used, only
  // next.
  device.Tick();
  GameInputController* next = MatchControls::Build();
  EXPECT_TRUE(next->autoshootEnabled);
  // The toggle widget has to agree with the flag, or the switch would show the wrong state at the
  // start of a match.
  EXPECT_TRUE(next->autoshootToggle->isOn());
  EXPECT_FALSE(next->shootNormalBtn->activeSelf());
}

TEST_F(ControlsTest, StopAllReleasesTheStickAndTheLookDrag) {
  StartMatch();
  Down(FINGER, STICK_AT);
  Move(FINGER, STICK_AT + Vector2{0, 30});
  Down(OTHER_FINGER, LOOK_AT);
  Move(OTHER_FINGER, LOOK_AT + Vector2{40, 0});
  // Makes sure the look drag is really held. Otherwise the checks after StopAll would pass without
  // releasing anything.
  ASSERT_EQ(input->fingerId, OTHER_FINGER);
  int finished = 0;
  GameInputController::RotationFinished().Subscribe([&] { ++finished; });
  // What death, pause and the end of a match call.
  CharacterSeams::Current().input->StopAll();
  // Read without ticking a frame: StopAll has to clear the stick, the character's direction and
  // the look finger before it returns.
  EXPECT_EQ(input->joystickDelta, Vector2::zero());
  EXPECT_EQ(player->moveNormalDir, Vector2::zero());
  EXPECT_EQ(input->fingerId, GameInputController::NO_FINGER);
  EXPECT_EQ(finished, 1);
  float offset = input->moveOffset.x;
  // Both fingers are still on the screen here. A drag that had survived would turn the view by
  // another 200 * 0.25 - 10 = 40 degrees.
  Move(OTHER_FINGER, LOOK_AT + Vector2{200, 0});
  EXPECT_EQ(input->moveOffset.x, offset) << "the released drag no longer turns the view";
  Up(FINGER);
  Up(OTHER_FINGER);
}

TEST_F(ControlsTest, CameraButtonSwapsTheViewsAndZoomSetsTheFieldOfView) {
  StartMatch();
  ui::TapObject(device, Named(MatchControls::CAMERA_TYPE), FINGER);
  EXPECT_FALSE(fps->enabled());
  EXPECT_TRUE(tps->enabled());
  EXPECT_EQ(gc->cameraMode, CameraMode::TPS);
  EXPECT_TRUE(CarOrPlayerSwitcher::instance()->IsActiveCamera(tps));
  ui::TapObject(device, Named(MatchControls::CAMERA_TYPE), FINGER);
  EXPECT_TRUE(fps->enabled());
  EXPECT_FALSE(tps->enabled());
  EXPECT_EQ(gc->cameraMode, CameraMode::FPS);
  EXPECT_TRUE(cam->transform()->IsChildOf(player->transform())) << "back on the character";

  // The zoom button shows for scoped weapons; it toggles 18 and 60 degrees.
  input->ShowSniperModeBtn(true);
  // The button is shown by the call above. The frame lets that take effect before the tap looks
  // for the button's place on the screen.
  Frames(1);
  ui::TapObject(device, Named(MatchControls::ZOOM), FINGER);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 18.0f);
  ui::TapObject(device, Named(MatchControls::ZOOM), FINGER);
  // Zooming out gives 60 and not the 65 the first-person view starts with, so a pair of taps does
  // not restore the starting angle.
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
}

TEST_F(ControlsTest, SensitivityScalesTheDragAndIsKeptSoundInTheStore) {
  // Set before the match is built, so the controls must pick up a value that was stored earlier.
  LookSensitivity::Set(2.0f);
  StartMatch();
  Down(FINGER, LOOK_AT);
  Move(FINGER, LOOK_AT + Vector2{64, 0});
  Up(FINGER);
  // 64 px are 16 degrees at the normal rate, and the factor of 2 makes them 32.
  EXPECT_NEAR(input->moveOffset.x, 32.0f, 1e-3f);
  // One value above the range, one below it and one that is not a number. NaN fails every ordered
  // comparison, so it needs a rule of its own and falls back to the default.
  const float stored[] = {100.0f, -3.0f, std::nanf("")};
  const float read[] = {LookSensitivity::MAX, LookSensitivity::MIN, LookSensitivity::DEFAULT};
  for (int i = 0; i < 3; ++i) {
    // Written straight to the preferences, past LookSensitivity::Set, so it is Get that has to
    // bring the value into range.
    PlayerPrefs::SetFloat(LookSensitivity::PREF_KEY, stored[i]);
    EXPECT_FLOAT_EQ(LookSensitivity::Get(), read[i]) << i;
  }
  // Read once per change of the store: a write rolled back or another store is read again.
  PlayerPrefs::SetFloat(LookSensitivity::PREF_KEY, 2.0f);
  EXPECT_FLOAT_EQ(LookSensitivity::Get(), 2.0f);
  {
    // The transaction is never committed, so leaving the block undoes the write of 0.5. Inside the
    // block the new value is already visible.
    PreferenceStore::Transaction undone(PlayerPrefs::Store());
    PlayerPrefs::SetFloat(LookSensitivity::PREF_KEY, 0.5f);
    EXPECT_FLOAT_EQ(LookSensitivity::Get(), 0.5f);
  }
  // A remembered 0.5 would show up here, so the rollback has to count as a change of the store.
  EXPECT_FLOAT_EQ(LookSensitivity::Get(), 2.0f);
  PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
  // The new store is empty. A value remembered from the old one would still give 2.0 instead of
  // the default.
  EXPECT_FLOAT_EQ(LookSensitivity::Get(), LookSensitivity::DEFAULT);
}

TEST_F(ControlsTest, DesktopKeysWorkTheButtons) {
  StartMatch();
  InputInjector::KeyDown(KeyCode::C);
  // The key is held for one frame and let go in the next, so that the press is seen as a separate
  // event.
  Frames(1);
  InputInjector::KeyUp(KeyCode::C);
  Frames(1);
  EXPECT_TRUE(tps->enabled());
  GameObject* panel = Named(MatchControls::KEYS_PANEL);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  InputInjector::KeyDown(KeyCode::F1);
  Frames(1);
  EXPECT_TRUE(panel->activeSelf());
  float before = LookSensitivity::Get();
  InputInjector::KeyDown(KeyCode::RightBracket);
  Frames(1);
  EXPECT_NEAR(LookSensitivity::Get(), before + LookSensitivity::STEP, 1e-4f);
}

TEST_F(ControlsTest, CapturedPointerTurnsTheViewShootsWithTheButtonAndEscapeReleasesIt) {
  StartMatch();
  // Gives the cursor a known place before it is captured, so the movement below is counted from x
  // = 640.
  InputInjector::MouseMove({640, 360});
  Frames(1);
  PointerCapture::Set(true);  // what a click on the view does in a window
  Frames(1);
  EXPECT_TRUE(input->capturedLook());
  EXPECT_FALSE(Input::state().mouseAsTouch) << "the hidden cursor presses no widget";
  for (int i = 1; i <= 4; ++i) {
    InputInjector::MouseMove({640.0f + 16.0f * i, 360});
    Frames(1);
  }
  // Four moves of 16 px make 64 px, and 64 * 0.25 = 16 degrees, the same rate as a finger drag.
  EXPECT_NEAR(input->moveOffset.x, 16.0f, 1e-3f) << "64 px of mouse movement, no button held";
  InputInjector::MouseButton(0, true);
  Frames(1);
  // The cursor is over no button, so with the pointer captured the mouse button itself fires the
  // weapon.
  EXPECT_EQ(shots->starts, 1);
  InputInjector::MouseButton(0, false);
  Frames(1);
  EXPECT_EQ(shots->stops, 1);
  InputInjector::KeyDown(KeyCode::Escape);
  Frames(1);
  // Escape has to undo the whole capture: the pointer is free, the mouse presses widgets again and
  // no finger holds the look.
  EXPECT_FALSE(PointerCapture::IsCaptured());
  EXPECT_TRUE(Input::state().mouseAsTouch);
  EXPECT_EQ(input->fingerId, GameInputController::NO_FINGER);
}

TEST_F(ControlsTest, AGameControllerWalksLooksShootsAndJumps) {
  StartMatch();
  Vector3 start = player->transform()->position();
  // Inside the dead zone nothing moves.
  InputInjector::PadAxis(PadAxis::LeftY, 0.1f);
  InputInjector::PadAxis(PadAxis::RightX, 0.15f);
  Frames(30);
  EXPECT_NEAR((player->transform()->position() - start).magnitude(), 0.0f, 0.05f);
  EXPECT_NEAR(input->moveOffset.x, 0.0f, 1e-4f);
  // The left stick forward walks ahead; let go, the character stops.
  InputInjector::PadAxis(PadAxis::LeftY, 1.0f);
  Frames(60);
  EXPECT_GT(player->transform()->position().z - start.z, 1.0f);
  InputInjector::PadAxis(PadAxis::LeftY, 0.0f);
  // Gives the character half a second to come to rest. Only then is the position taken that the
  // following 30 frames must not change.
  Frames(30);
  Vector3 stopped = player->transform()->position();
  Frames(30);
  EXPECT_NEAR((player->transform()->position() - stopped).magnitude(), 0.0f, 0.05f);
  // The right stick turns the view at its rate for a second.
  InputInjector::PadAxis(PadAxis::RightX, 1.0f);
  Frames(60);
  InputInjector::PadAxis(PadAxis::RightX, 0.0f);
  Frames(1);
  // 60 frames are one second, so the expected angle is the rate itself times the sensitivity. The
  // 5 degree margin leaves room for a few frames more or less.
  EXPECT_NEAR(input->moveOffset.x, GamepadControls::LOOK_DEGREES_PER_SECOND * LookSensitivity::Get(), 5.0f);
  // The right trigger shoots while held; A jumps.
  InputInjector::PadAxis(PadAxis::TriggerRight, 1.0f);
  Frames(2);
  // The trigger is an axis held for two frames, yet only one start is counted, so the shot follows
  // the change and not the held value.
  EXPECT_EQ(shots->starts, 1);
  InputInjector::PadAxis(PadAxis::TriggerRight, 0.0f);
  Frames(2);
  EXPECT_EQ(shots->stops, 1);
  float ground = player->transform()->position().y;
  InputInjector::PadButton(PadButton::A, true);
  Frames(1);
  InputInjector::PadButton(PadButton::A, false);
  float top = ground;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    // Keeps the highest point reached, because the character may be on its way down or back on the
    // ground when the 30 frames are over.
    top = std::max(top, player->transform()->position().y);
  }
  EXPECT_GT(top - ground, 0.3f);
}

}  // namespace
}  // namespace bf::test

namespace bf::test {
namespace {

// A windowed game shows the phone's controls only while touch is used.
TEST_F(ControlsTest, TouchControlsFollowTheInputKindAndKeyHintsTakeTheirPlace) {
  StartMatch();
  auto* kind = ui::Find<TouchControlsSwitch>(MatchControls::CANVAS);
  ASSERT_NE(kind, nullptr);
  EXPECT_TRUE(kind->touchShown()) << "a headless device keeps the controls for its computer player";
  kind->followInputKind = true;
  // Starts from the hidden state, so the first step has to switch the touch controls on by itself.
  kind->ShowTouch(false);
  GameObject* touch = Named(MatchControls::TOUCH_CONTROLS);
  GameObject* hints = Named(MatchControls::KEYS_HINT);
  ASSERT_TRUE(touch && hints);

  // One input, a name for the failure message and the state expected after it. The steps build on
  // each other, since each later one first lets go of what the one before had pressed.
  struct Step {
    const char* what;
    std::function<void()> input;
    bool touchShown;
  };
  const Step steps[] = {
      {"a finger on the screen",
       [] {
         InputInjector::TouchDown(4, {900, 300});
       },
       true},
      {"the finger moves on",
       [] {
         InputInjector::TouchMove(4, {960, 320});
       },
       true},
      {"a key",
       [] {
         InputInjector::TouchUp(4);
         InputInjector::KeyDown(KeyCode::W);
       },
       false},
      {"another touch",
       [] {
         InputInjector::KeyUp(KeyCode::W);
         InputInjector::TouchDown(5, {300, 200});
       },
       true},
      {"a mouse click",
       [] {
         InputInjector::TouchUp(5);
         // The mouse can also act as a touch, but a real click has to count as desktop input and
         // hide the touch controls.
         InputInjector::MouseMove({640, 360});
         InputInjector::MouseButton(0, true);
       },
       false},
  };
  for (const Step& s : steps) {
    s.input();
    Frames(2);
    EXPECT_EQ(touch->activeSelf(), s.touchShown) << s.what;
    // The hints must be the exact opposite of the touch controls after each step, never both shown
    // or both hidden.
    EXPECT_EQ(hints->activeSelf(), !s.touchShown) << s.what;
  }
}

}  // namespace
}  // namespace bf::test
