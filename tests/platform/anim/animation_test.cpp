/*
 * Checks the Animation component with a bot that has a looping, a one-shot and a clamped clip. The
 * first test lets device ticks drive it; the others call Advance for exact times. Clip events
 * reach the hit and step counters through AnimationEvents, and channel values show how clips are
 * sampled and blended.
 */
#include "platform/anim/animation.h"

#include <gtest/gtest.h>

#include "platform/anim/animation_events.h"
#include "platform/core/device.h"

namespace bf {
namespace {

class LegacyAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    go = GameObject::Create("Bot");
    anim = go->AddComponent<Animation>();
    auto run = AnimationClip::Make("Run", 1.0f, true);
    run->Key("LegSwing", 0, 1).Event(0.5f, "Step");
    auto attack = AnimationClip::Make("Attack", 0.6f, false);
    attack->Key("LegSwing", 0, 0).Event(0.3f, "AttackEvent");
    auto die = AnimationClip::Make("Die", 0.5f, false);
    die->SetWrapMode(WrapMode::ClampForever);
    die->Key("Lean", 0, 0).Key("Lean", 0.5f, 1);
    anim->AddClip(run);
    anim->AddClip(attack);
    anim->AddClip(die);
    anim->clip = run;
    AnimationEvents::Of(go).On("AttackEvent", go, [this] { ++hits; });
    AnimationEvents::Of(go).On("Step", go, [this] { ++steps; });
  }
  Device device;
  // Declared after device, so the device is current before SetUp creates objects and stays so
  // until the scope ends, ahead of the device itself.
  Device::Scope scope{device};
  GameObject* go = nullptr;
  Animation* anim = nullptr;
  int hits = 0, steps = 0;
};

TEST_F(LegacyAnimationTest, PlaysTheDefaultClipAutomaticallyAndLoopsIt) {
  device.Tick();
  EXPECT_TRUE(anim->IsPlaying("Run"));
  device.RunSeconds(2.6f);
  // Step sits at 0.5 in a one-second loop, so 2.6 s pass it at 0.5, 1.5 and 2.5.
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(anim->IsPlaying("Run"));
  EXPECT_FLOAT_EQ(anim->GetChannel("LegSwing"), 1.0f);
}

TEST_F(LegacyAnimationTest, OnceClipsStopAtTheirEndClampForeverHolds) {
  EXPECT_TRUE(anim->Play("Attack"));
  EXPECT_FALSE(anim->IsPlaying("Run"));
  anim->Advance(0.4f);
  EXPECT_EQ(hits, 1);
  EXPECT_TRUE(anim->isPlaying());
  anim->Advance(0.4f);
  EXPECT_FALSE(anim->IsPlaying("Attack"));
  EXPECT_EQ(hits, 1);

  anim->Play("Die");
  anim->Advance(0.25f);
  EXPECT_NEAR(anim->GetChannel("Lean"), 0.5f, 1e-4f);
  anim->Advance(5.0f);
  EXPECT_TRUE(anim->IsPlaying("Die"));
  EXPECT_FLOAT_EQ(anim->GetChannel("Lean"), 1.0f);
  EXPECT_FALSE(anim->Play("NoSuchClip"));
  EXPECT_TRUE(anim->IsPlaying("Die"));
}

TEST_F(LegacyAnimationTest, CrossFadeMovesWeightAndStopsTheOldClip) {
  anim->Play("Run");
  anim->Advance(0.1f);
  anim->CrossFade("Attack", 0.4f);
  anim->Advance(0.1f);
  // 0.1 s of a 0.4 s fade moves a quarter of the weight. LegSwing is 1 in Run and 0 in Attack, so
  // it blends to 0.75.
  EXPECT_NEAR(anim->GetState("Run")->weight, 0.75f, 1e-4f);
  EXPECT_NEAR(anim->GetState("Attack")->weight, 0.25f, 1e-4f);
  EXPECT_NEAR(anim->GetChannel("LegSwing"), 0.75f, 1e-4f);
  anim->Advance(0.3f);
  EXPECT_FALSE(anim->IsPlaying("Run"));
  EXPECT_TRUE(anim->IsPlaying("Attack"));
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
}

}  // namespace
}  // namespace bf
