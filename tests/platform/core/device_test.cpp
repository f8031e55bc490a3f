/*
 * Runs several devices in one process and checks that each has its own singletons, world, clock
 * and random source. Static calls such as GameObject::Create act on the device whose Scope is
 * open, so the tests open one before using them.
 */
#include <gtest/gtest.h>

#include "platform/core/device.h"

namespace bf {
namespace {

struct Singletons {
  int score = 0;
  Event<int> scored;
};

class Spinner : public Component {
 public:
  void Update() override { ++frames; }
  int frames = 0;
};

TEST(Devices, TwoDevicesInOneProcessSeeNothingOfEachOther) {
  // Registration needs no device, but the object appears only in the device that loads the scene.
  SceneManager::Register("IsolationScene", [] { GameObject::Create("thing")->AddComponent<Spinner>(); });
  Device a({.name = "a", .seed = 7});
  Device b({.name = "b", .seed = 7});
  int aHeard = 0;
  {
    Device::Scope s(a);
    a.Get<Singletons>().score = 5;
    a.Get<Singletons>().scored.Subscribe([&](int) { ++aHeard; });
    a.scenes().LoadNow("IsolationScene");
  }
  {
    Device::Scope s(b);
    EXPECT_EQ(b.Get<Singletons>().score, 0);
    b.Get<Singletons>().scored.Invoke(1);
    EXPECT_EQ(b.world().Find("thing"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
  }
  EXPECT_EQ(aHeard, 0);
  // Both run outside any Scope, and each advances only its own frame count.
  a.RunFrames(3);
  b.RunFrames(5);
  EXPECT_EQ(a.time().frameCount, 3);
  EXPECT_EQ(b.time().frameCount, 5);
  {
    Device::Scope s(a);
    EXPECT_EQ(a.world().FindObjectOfType<Spinner>()->frames, 3);
  }
}

TEST(Devices, SeededRandomSourcesRepeat) {
  Device a({.seed = 42}), b({.seed = 42});
  std::vector<int> ra, rb;
  {
    Device::Scope s(a);
    for (int i = 0; i < 20; ++i) ra.push_back(Random::Range(0, 1000));
  }
  {
    Device::Scope s(b);
    for (int i = 0; i < 20; ++i) rb.push_back(Random::Range(0, 1000));
  }
  EXPECT_EQ(ra, rb);
}

class FixedCounter : public Component {
 public:
  void FixedUpdate() override {
    ++steps;
    // Inside FixedUpdate the delta is the fixed step, not the frame's.
    seenDelta = Time::deltaTime();
  }
  int steps = 0;
  float seenDelta = 0;
};

TEST(Devices, FixedStepRunsAtFiftyHertzWhateverTheFrameTime) {
  Device device;
  Device::Scope s(device);
  auto* c = GameObject::Create("c")->AddComponent<FixedCounter>();
  // A frame of zero length starts the component without using up time. The hundred frames then
  // make 1 s, or 50 steps of 0.02 s; rounding may shift one.
  device.Tick(0.0f);  // starts the component
  for (int i = 0; i < 100; ++i) device.Tick(0.01f);
  EXPECT_NEAR(c->steps, 50, 1);
  EXPECT_FLOAT_EQ(c->seenDelta, 0.02f);
}

}  // namespace
}  // namespace bf
