/*
 * Feeds raw key, mouse, touch and focus events into a device and checks what game code then reads
 * from Input. Injected events wait in a queue until a Tick takes them in, so each test injects,
 * ticks and then reads. Down, up and the touch phases describe a single frame, while held keys and
 * axes carry over from one frame to the next. Both the injector and Input work on the device whose
 * scope is current.
 */
#include <gtest/gtest.h>

#include "platform/core/device.h"
#include "platform/input/input.h"

namespace bf {
namespace {

class InputTest : public ::testing::Test {
 protected:
  Device device;
  // Declared after the device, so it is set up after it and torn down before it.
  Device::Scope scope{device};
};

TEST_F(InputTest, TouchGoesThroughBeganMovedStationaryEnded) {
  InputInjector::TouchDown(3, {100, 50});
  device.Tick();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

  InputInjector::TouchMove(3, {110, 45});
  device.Tick();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // From (100, 50) to (110, 45): 10 on x and -5 on y.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -5));

  // With no new event the finger stays listed, but its delta drops to zero.
  device.Tick();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

  InputInjector::TouchUp(3);
  device.Tick();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch can be read for one frame and is gone after the next Tick.
  device.Tick();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameIsSeenAsBeganThenEnded) {
  InputInjector::TouchDown(1, {5, 5});
  // The lift is held back to the next frame; taken in at once, the tap would never show as Began.
  InputInjector::TouchUp(1);
  InputInjector::KeyDown(KeyCode::Space);  // queued behind the lift, so it waits too
  device.Tick();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  device.Tick();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(InputTest, SeveralFingersAtOnceAreIndependent) {
  InputInjector::TouchDown(1, {10, 10});
  InputInjector::TouchDown(2, {500, 300});
  device.Tick();
  InputInjector::TouchMove(2, {520, 300});
  InputInjector::TouchUp(1);
  device.Tick();
  ASSERT_EQ(Input::touchCount(), 2);
  // The lifted finger keeps its index during its last frame. Once it is gone, finger 2 moves down
  // to index 0, so a finger has to be followed by fingerId and not by index.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  device.Tick();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, LeftMouseButtonIsFingerZero) {
  InputInjector::MouseMove({200, 100});
  InputInjector::MouseButton(0, true);
  device.Tick();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::mousePosition(), Vector3(200, 100, 0));

  InputInjector::MouseMove({230, 90});
  device.Tick();
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(230, 90));
  // The move is 30 to the right and 10 down, and the axis gives a tenth of it: 3 and -1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);

  InputInjector::MouseButton(0, false);
  device.Tick();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The mouse did not move in this frame, so the axis falls straight to zero without a ramp.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, KeysReportDownHeldAndUpOnce) {
  InputInjector::KeyDown(KeyCode::W);
  device.Tick();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey("w"));
  device.Tick();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  InputInjector::KeyUp(KeyCode::W);
  device.Tick();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

TEST_F(InputTest, KeyAxesRampAndSnapBack) {
  struct Case {
    KeyCode key;
    const char* axis;
    float sign;
  };
  // All cases share one device, so each must bring its axis back to zero before the next one
  // pushes it the other way.
  for (Case c : {Case{KeyCode::D, "Horizontal", 1}, Case{KeyCode::LeftArrow, "Horizontal", -1},
                 Case{KeyCode::W, "Vertical", 1}, Case{KeyCode::DownArrow, "Vertical", -1}}) {
    SCOPED_TRACE(c.axis);
    InputInjector::KeyDown(c.key);
    device.Tick(0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw(c.axis), c.sign);
    // The axis moves 3 per second: 0.1 s gives 0.3, and another 0.3 s would give 1.2 but stops at
    // 1.
    EXPECT_NEAR(Input::GetAxis(c.axis), 0.3f * c.sign, 1e-5);
    device.Tick(0.3f);
    EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), c.sign);
    InputInjector::KeyUp(c.key);
    device.Tick(0.2f);
    // After release it falls at the same rate: 1 - 3 * 0.2 = 0.4. A further 0.3 s ends at 0
    // without passing it.
    EXPECT_NEAR(Input::GetAxis(c.axis), 0.4f * c.sign, 1e-5);
    device.Tick(0.3f);
    EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), 0.0f);
  }
}

TEST_F(InputTest, DiagonalKeysGiveAVectorOfRootTwo) {
  InputInjector::KeyDown(KeyCode::RightArrow);
  InputInjector::KeyDown(KeyCode::UpArrow);
  device.Tick(0.5f);
  Vector2 v(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
  // Each axis reaches 1 by itself and the pair is not normalized, so the length is about 1.414.
  EXPECT_NEAR(v.magnitude(), std::sqrt(2.0f), 1e-5);
}

TEST_F(InputTest, UnknownAxisIsZero) { EXPECT_EQ(Input::GetAxis("Fire9"), 0.0f); }

TEST_F(InputTest, FocusLossReleasesEverything) {
  InputInjector::KeyDown(KeyCode::A);
  InputInjector::TouchDown(4, {1, 1});
  device.Tick();
  InputInjector::FocusLost();
  device.Tick();
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  // Canceled instead of Ended, so a lost finger can be told from a real lift.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST(InputDevices, EachDeviceHasItsOwnInput) {
  Device a, b;
  {
    Device::Scope s(a);
    InputInjector::KeyDown(KeyCode::Space);
  }
  // Both devices tick outside any scope; only the injection and the reads need one.
  a.Tick();
  b.Tick();
  {
    Device::Scope s(a);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  }
  Device::Scope s(b);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

}  // namespace
}  // namespace bf
