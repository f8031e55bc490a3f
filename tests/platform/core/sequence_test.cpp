/*
 * Runs coroutine sequences and named delayed calls on a simulated device and checks when they
 * advance and when they end. A component logs a word after each wait, so the last log entry shows
 * how far its sequence has come. Time moves only through the device's ticks, and the scheduler's
 * running count shows whether anything is left over.
 */
#include <gtest/gtest.h>

#include "platform/core/device.h"

namespace bf {
namespace {

class Ticker : public Component {
 public:
  std::vector<std::string> log;
  Sequence Steps() {
    log.push_back("begin");
    co_await WaitFrame{};
    log.push_back("frame");
    co_await WaitSeconds{0.5f};
    log.push_back("seconds");
    co_await Child();
    log.push_back("after child");
  }
  Sequence Child() {
    log.push_back("child");
    // The condition captures this and reads the flag afresh, so setting go from outside releases
    // the wait.
    co_await WaitUntil{[this] { return go; }};
    log.push_back("child done");
  }
  bool go = false;
};

TEST(Sequences, RunToFirstWaitThenResumeAfterUpdate) {
  Device device;
  Device::Scope scope(device);
  auto* t = GameObject::Create("t")->AddComponent<Ticker>();
  t->StartSequence(t->Steps());
  EXPECT_EQ(t->log, (std::vector<std::string>{"begin"}));
  device.Tick();
  EXPECT_EQ(t->log.back(), "frame");
  // The half-second wait began in the Tick above: 0.45 s is too short, and the further 0.1 s makes
  // 0.55 s.
  device.RunSeconds(0.45f);
  EXPECT_EQ(t->log.back(), "frame");
  device.RunSeconds(0.1f);
  // "seconds" was logged too, but the child starts in the same step and runs to its own wait.
  EXPECT_EQ(t->log.back(), "child");
  t->go = true;
  // One Tick finishes the child and carries the parent on to its end.
  device.Tick();
  EXPECT_EQ(t->log.back(), "after child");
  EXPECT_EQ(device.scheduler().RunningCount(), 0u);
}

TEST(Sequences, EndWhenTheOwnerIsDisabledOrDestroyed) {
  struct Case {
    const char* name;
    std::function<void(Device&, Ticker*)> end;
  };
  std::vector<Case> cases = {
      {"component disabled", [](Device&, Ticker* t) { t->SetEnabled(false); }},
      {"object deactivated", [](Device&, Ticker* t) { t->gameObject()->SetActive(false); }},
      {"object destroyed", [](Device& d, Ticker* t) { d.world().Destroy(t->gameObject()); }},
      {"stopped by hand", [](Device&, Ticker* t) { t->StopAllSequences(); }},
  };
  for (auto& c : cases) {
    Device device;
    Device::Scope scope(device);
    auto* t = GameObject::Create("t")->AddComponent<Ticker>();
    t->StartSequence(t->Steps());
    // One case destroys the component, so the raw pointer may dangle after the frames below; the
    // Ref tells whether it can still be read.
    Ref<Ticker> alive(t);
    c.end(device, t);
    device.RunFrames(60);
    EXPECT_EQ(device.scheduler().RunningCount(), 0u) << c.name;
    if (alive) {
      // Only "begin" was logged, so no step ran after the end.
      EXPECT_EQ(alive->log.size(), 1u) << c.name;
    }
  }
}

class RefWaiter : public Component {
 public:
  Sequence WaitForFlag(std::shared_ptr<bool> flag) {
    Ref<Component> self(this);
    // The lambda holds copies of the shared pointer and the Ref, so it needs nothing from the
    // caller's stack.
    auto ready = [flag, self] { return self && *flag; };
    co_await WaitUntil{ready};
    done = true;
  }
  bool done = false;
};

TEST(Sequences, ConditionsOwningTheirCapturesSurviveTheWait) {
  Device device;
  Device::Scope scope(device);
  auto flag = std::make_shared<bool>(false);
  auto* w = GameObject::Create("w")->AddComponent<RefWaiter>();
  w->StartSequence(w->WaitForFlag(flag));
  device.RunFrames(3);
  *flag = true;
  device.Tick();
  EXPECT_TRUE(w->done);
}

TEST(NamedCalls, FireOnceRepeatCancelByNameAndEndWithOwner) {
  Device device;
  Device::Scope scope(device);
  auto* t = GameObject::Create("t")->AddComponent<Ticker>();
  int once = 0, repeated = 0, cancelled = 0;
  t->Invoke("Once", 0.1f, [&] { ++once; });
  t->InvokeRepeating("Repeat", 0.0f, 0.25f, [&] { ++repeated; });
  t->Invoke("Explode", 0.2f, [&] { ++cancelled; });
  EXPECT_TRUE(t->IsInvoking("Explode"));
  t->CancelInvoke("Explode");
  EXPECT_FALSE(t->IsInvoking("Explode"));
  device.RunSeconds(1.0f);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(cancelled, 0);
  // Calls fall due at 0, 0.25, 0.5 and 0.75 s; the one at 1.0 s may land on either side of the
  // last frame.
  EXPECT_GE(repeated, 4);
  EXPECT_LE(repeated, 5);

  device.world().Destroy(t->gameObject());
  device.Tick();
  // Sampled after the Tick that follows the destruction, so only later calls could change it.
  int before = repeated;
  device.RunSeconds(1.0f);
  EXPECT_EQ(repeated, before) << "calls end with their owner";
}

}  // namespace
}  // namespace bf
