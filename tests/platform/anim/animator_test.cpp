/*
 * Builds a three-layer character graph in code, binds it to an Animator on a game object and
 * checks which states, event counts and channel values come out as time moves. Most tests move
 * time themselves through Advance or Step, so a step's length decides exactly which events, exits
 * and blends fall inside it; one test lets the device run the frames instead. SetUp makes a new
 * graph and object before each fixture test. Event counts depend on order: Count must be called
 * for a name before the time in which that event is due.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "platform/anim/animation_events.h"
#include "platform/core/device.h"

namespace bf {
namespace {

using Mode = AnimatorConditionMode;

// A single key at time 0 gives the channel the same value over the whole clip, so a channel
// reading tells which clips contribute, whatever their time.
AnimationClipRef Hold(const std::string& name, const std::string& channel, float value, float length = 1.0f,
                      bool loop = true) {
  auto clip = AnimationClip::Make(name, length, loop);
  clip->Key(channel, 0.0f, value);
  return clip;
}

// A small character-like graph: legs on the base layer, the upper body and death above.
std::shared_ptr<AnimatorController> CharacterGraph() {
  auto g = std::make_shared<AnimatorController>();
  // Speed_f starts on the middle blend point below, so an untouched graph shows Stand with
  // LegSwing 0. These defaults are also what Rebind goes back to.
  g->AddFloat("Speed_f", 0.5f).AddBool("IsAttack").AddBool("Death_b").AddTrigger("Jump").AddInt("Variant");
  // Idle has no clip, so this entry is what ArmRaise reads while the top layer rests.
  g->restPose["ArmRaise"] = 0.0f;

  auto& base = g->AddLayer("Base");
  base.AddState("Locomotion")
      .Blend("Speed_f", {{Hold("Back", "LegSwing", -1), 0.0f},
                         {Hold("Stand", "LegSwing", 0), 0.5f},
                         {Hold("Run", "LegSwing", 1), 1.0f}});
  // The exit time counts clip lengths, so 1.0 leaves this 0.5 s clip after 0.5 s. Duration 0 makes
  // the change a cut, without a blend.
  base.AddState("Jump", Hold("JumpClip", "LegSwing", 5, 0.5f, false))
      .AddTransition("Locomotion")
      .ExitTime(1.0f)
      .Duration(0);
  base.AddAnyStateTransition("Jump").When("Jump").Duration(0);

  auto attack = AnimationClip::Make("Attack", 0.5f, true);
  // The second event sits exactly on the clip's end at 0.5 s, so each finished cycle raises it
  // once, at the point where the loop wraps.
  attack->Key("ArmRaise", 0, 1).Event(0.1f, "ShootEvent").Event(0.5f, "ShootCycleEnded");
  auto reload = AnimationClip::Make("Reload", 0.8f, false);
  reload->Key("ArmRaise", 0, 0.3f).Event(0.4f, "OnReloadFinished");
  auto& top = g->AddLayer("TopMovement", 1.0f);
  auto& idle = top.AddState("Idle");
  idle.AddTransition("Attack").When("IsAttack").Duration(0);
  idle.AddTransition("Special").When("Variant", Mode::Equals, 2).Duration(0);
  top.AddState("Attack", attack).AddTransition("Idle").When("IsAttack", Mode::IfNot).Duration(0);
  // Reload ends at 0.8 s and blends for 0.2 s more, so Idle becomes the current state about 1.0 s
  // after the start.
  top.AddState("Reload", reload).AddTransition("Idle").ExitTime(1.0f).Duration(0.2f);
  top.AddState("Special", Hold("SpecialClip", "ArmRaise", 0.7f));

  // This layer has no transitions, so only Play moves it. Alive comes first because a layer starts
  // in its first state, and Death is therefore states[1].
  auto& death = g->AddLayer("Death", 1.0f);
  death.AddState("Alive");
  death.AddState("Death", Hold("DeathClip", "Lean", 1, 1.0f, false));
  return g;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graph = CharacterGraph();
    // A misspelt state or parameter name in the graph stops the test here, before it can show up
    // as a puzzling wrong state.
    ASSERT_TRUE(graph->Validate().empty());
    go = GameObject::Create("Model");
    animator = go->AddComponent<Animator>(graph);
    events = &AnimationEvents::Of(go);
  }
  // The first call for a name subscribes a handler and returns 0; events raised earlier are not
  // counted. Reading counts[name] at the end also inserts the entry, which keeps later calls from
  // subscribing again and counting double.
  int Count(const std::string& name) {
    if (!counts.count(name)) events->On(name, go, [this, name] { ++counts[name]; });
    return counts[name];
  }
  // The small margin keeps rounding in the summed time from adding a step: 0.4 s at 0.05 s gives
  // eight calls. A length that is no multiple of dt runs past its end.
  void Step(float seconds, float dt = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) animator->Advance(dt);
  }
  // During a blend this still names the state being left; the target becomes current only when the
  // blend is complete.
  std::string Top() { return animator->GetCurrentAnimatorStateInfo(1).name; }

  // Must stand before scope: members are built in order and destroyed in reverse, so the scope
  // opens on a finished device and closes before the device goes.
  Device device;
  Device::Scope scope{device};
  std::shared_ptr<AnimatorController> graph;
  GameObject* go = nullptr;
  Animator* animator = nullptr;
  AnimationEvents* events = nullptr;
  std::map<std::string, int> counts;
};

TEST_F(AnimatorTest, ParametersKeepTheirKindAndUnknownNamesAreHarmless) {
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed_f"), 0.5f);
  animator->SetFloat("Speed_f", 1.0f);
  animator->SetBool("IsAttack", true);
  animator->SetInteger("Variant", 3);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed_f"), 1.0f);
  EXPECT_TRUE(animator->GetBool("IsAttack"));
  EXPECT_EQ(animator->GetInteger("Variant"), 3);
  animator->SetFloat("IsAttack", 0.0f);  // wrong kind: ignored
  EXPECT_TRUE(animator->GetBool("IsAttack"));
  animator->SetBool("NoSuchParam", true);
  EXPECT_FALSE(animator->GetBool("NoSuchParam"));
  EXPECT_FALSE(animator->HasParameter("NoSuchParam"));
  // Rebind drops the values set above and brings back the graph's defaults, false and 0.5.
  animator->Rebind();
  EXPECT_FALSE(animator->GetBool("IsAttack"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed_f"), 0.5f);
}

TEST_F(AnimatorTest, PlayFindsLayeredAndShortNamesAndKeepsARunningState) {
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Locomotion");
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("TopMovement.Idle"));
  // Play takes effect within the call, so the states can be checked without an Advance. Each call
  // touches one layer, and Locomotion goes on below.
  animator->Play("TopMovement.Reload");
  animator->Play("Death");  // short name, found in its layer
  EXPECT_EQ(Top(), "Reload");
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(2).IsName("Death.Death"));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Locomotion");

  Step(0.4f);
  float t = animator->GetCurrentAnimatorStateInfo(1).normalizedTime;
  EXPECT_NEAR(t, 0.5f, 1e-3f);           // 0.4 s of a 0.8 s clip
  animator->Play("TopMovement.Reload");  // already playing: keeps its time
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, t);
  animator->Play("TopMovement.Reload", -1, 0.0f);  // an explicit time restarts it
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.0f);

  // A request that finds no state leaves the layers as they were; it does not fall back to a
  // default state.
  animator->Play("TopMovement.NoSuchState");
  animator->Play("Attack", 2);  // not in that layer
  EXPECT_EQ(Top(), "Reload");
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(2).IsName("Death"));
  // A layer index past the end gives an info marked invalid.
  EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(7).valid);
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimeAcrossLoops) {
  Count("ShootEvent");
  Count("ShootCycleEnded");
  animator->SetBool("IsAttack", true);  // else the graph leaves the attack at once
  animator->Play("TopMovement.Attack");
  animator->Advance(0.05f);
  EXPECT_EQ(Count("ShootEvent"), 0);
  // An event on the very end of a step belongs to that step, and the next step, which starts at
  // 0.1, must not raise it again.
  animator->Advance(0.05f);  // reaches 0.1 exactly
  EXPECT_EQ(Count("ShootEvent"), 1);
  Step(0.4f);  // to the end of the first cycle
  EXPECT_EQ(Count("ShootEvent"), 1);
  EXPECT_EQ(Count("ShootCycleEnded"), 1);
  // Runs from 0.5 to 1.5 s: shots at 0.6 and 1.1, cycle ends at 1.0 and 1.5, so both counts go
  // from 1 to 3.
  Step(1.0f);  // two more cycles
  EXPECT_EQ(Count("ShootEvent"), 3);
  EXPECT_EQ(Count("ShootCycleEnded"), 3);
  animator->Advance(1.0f);  // one long frame spans two cycles
  EXPECT_EQ(Count("ShootEvent"), 5);
  EXPECT_EQ(Count("ShootCycleEnded"), 5);

  // A one-shot clip raises its event once, however long it stays.
  Count("OnReloadFinished");
  animator->Play("TopMovement.Reload");
  // The event at 0.4 s is passed once; after its exit at 0.8 s the graph has no transition that
  // leads back to Reload.
  Step(3.0f);
  EXPECT_EQ(Count("OnReloadFinished"), 1);
}

TEST_F(AnimatorTest, AnEventHandlerMaySendTheLayerElsewhere) {
  // The cycle end plays idle, as the character does; the shot of the next cycle in the same
  // long frame must not happen.
  events->On("ShootCycleEnded", go, [this] { animator->Play("TopMovement.Idle"); });
  Count("ShootEvent");
  animator->SetBool("IsAttack", true);
  animator->Play("TopMovement.Attack");
  animator->Advance(0.7f);  // passes 0.1 (shot), 0.5 (cycle end) and 0.6 (next shot)
  EXPECT_EQ(Count("ShootEvent"), 1);
  EXPECT_EQ(Top(), "Idle");
  // Playing a state that a transition leaves at once still raises its due events first.
  animator->SetBool("IsAttack", false);
  animator->Play("TopMovement.Attack");
  // Attack starts from 0 again. The step passes the shot at 0.1 but not the cycle end at 0.5, so
  // the shot count becomes 2 and the handler above stays quiet; the cleared bool then leads to
  // Idle.
  animator->Advance(0.3f);
  EXPECT_EQ(Count("ShootEvent"), 2);
  EXPECT_EQ(Top(), "Idle");
}

TEST_F(AnimatorTest, CrossFadeBlendsWeightsOverItsDuration) {
  animator->Play("TopMovement.Reload");  // ArmRaise 0.3
  animator->Advance(0.01f);
  animator->CrossFade("TopMovement.Special", 0.4f);  // ArmRaise 0.7
  // The blend is under way as soon as CrossFade returns, before any time passes.
  EXPECT_TRUE(animator->IsInTransition(1));
  animator->Advance(0.1f);
  // The duration is in seconds: 0.1 of 0.4 s gives weight 0.25. The 0.4f here is the distance from
  // 0.3 to 0.7, so the value is 0.4.
  EXPECT_NEAR(animator->GetChannel("ArmRaise"), 0.3f + 0.4f * 0.25f, 1e-4f);
  EXPECT_EQ(Top(), "Reload");
  EXPECT_EQ(animator->GetNextAnimatorStateInfo(1).name, "Special");
  EXPECT_NEAR(animator->GetAnimatorTransitionInfo(1).normalizedTime, 0.25f, 1e-4f);
  animator->Advance(0.2f);
  EXPECT_NEAR(animator->GetChannel("ArmRaise"), 0.3f + 0.4f * 0.75f, 1e-4f);
  animator->Advance(0.1f);
  EXPECT_FALSE(animator->IsInTransition(1));
  EXPECT_EQ(Top(), "Special");
  EXPECT_NEAR(animator->GetChannel("ArmRaise"), 0.7f, 1e-4f);

  // Cross-fading to what already plays changes nothing.
  animator->CrossFade("Special", 0.3f, 1);
  EXPECT_FALSE(animator->IsInTransition(1));
}

TEST_F(AnimatorTest, TransitionsFollowConditionsTriggersAndExitTimes) {
  // For each case the test calls act, steps for the given seconds and compares the current state
  // of the given layer; name only labels a failure.
  struct Case {
    const char* name;
    std::function<void(Animator&)> act;
    float seconds;
    int layer;
    const char* expected;
  };
  std::vector<Case> cases = {
      {"bool starts the attack", [](Animator& a) { a.SetBool("IsAttack", true); }, 0.05f, 1, "Attack"},
      {"bool cleared ends it",
       [](Animator& a) {
         a.SetBool("IsAttack", true);
         // Attack has to be entered first, or clearing the bool would leave nothing to end.
         a.Advance(0.05f);
         a.SetBool("IsAttack", false);
       },
       0.05f, 1, "Idle"},
      {"int equality", [](Animator& a) { a.SetInteger("Variant", 2); }, 0.05f, 1, "Special"},
      {"int inequality holds", [](Animator& a) { a.SetInteger("Variant", 1); }, 0.05f, 1, "Idle"},
      {"exit time not reached", [](Animator& a) { a.Play("TopMovement.Reload"); }, 0.7f, 1, "Reload"},
      {"exit time reached", [](Animator& a) { a.Play("TopMovement.Reload"); }, 1.05f, 1, "Idle"},
      {"trigger from any state", [](Animator& a) { a.SetTrigger("Jump"); }, 0.05f, 0, "Jump"},
      {"back after the jump", [](Animator& a) { a.SetTrigger("Jump"); }, 0.65f, 0, "Locomotion"},
      {"reset trigger",
       [](Animator& a) {
         // Both calls come before any Advance, so no transition has a chance to see the trigger.
         a.SetTrigger("Jump");
         a.ResetTrigger("Jump");
       },
       0.1f, 0, "Locomotion"},
  };
  for (auto& c : cases) {
    // Clears states, parameters and pending triggers left by the previous case, so the cases do
    // not depend on their order.
    animator->Rebind();
    c.act(*animator);
    Step(c.seconds);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(c.layer).name, c.expected) << c.name;
  }
  // The trigger was used up by its transition: the jump does not repeat.
  animator->Rebind();
  animator->SetTrigger("Jump");
  Step(0.05f);
  // A trigger can be read like a bool. It is false once its transition has taken it; were it still
  // set, the any-state transition could start the jump again.
  EXPECT_FALSE(animator->GetBool("Jump"));
  Step(1.0f);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Locomotion");
}

TEST_F(AnimatorTest, PoseBlendsByParameterAndStacksLayersByWeight) {
  for (auto [speed, legs] : std::vector<std::pair<float, float>>{
           {0.0f, -1}, {0.25f, -0.5f}, {0.5f, 0}, {0.75f, 0.5f}, {1.0f, 1}}) {
    animator->SetFloat("Speed_f", speed);
    // The pose is worked out in Advance, so a new parameter value shows only after a step. Speed
    // 0.25 lies halfway between Back at 0 and Stand at 0.5, hence -0.5.
    animator->Advance(0.02f);
    EXPECT_NEAR(animator->GetChannel("LegSwing"), legs, 1e-4f) << speed;
  }
  EXPECT_FLOAT_EQ(animator->GetChannel("ArmRaise"), 0.0f);  // rest pose: the top layer shows nothing
  animator->SetBool("IsAttack", true);
  animator->Advance(0.02f);
  animator->Advance(0.02f);
  EXPECT_FLOAT_EQ(animator->GetChannel("ArmRaise"), 1.0f);
  // A layer is mixed over what lies below it by its weight: from rest value 0 towards 1 by 0.25
  // gives 0.25.
  animator->SetLayerWeight(1, 0.25f);
  animator->Advance(0.02f);
  EXPECT_FLOAT_EQ(animator->GetChannel("ArmRaise"), 0.25f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
  animator->SetLayerWeight(0, 0.0f);  // the base layer always weighs 1
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
}

// The pose keeps its channels' places from frame to frame, but a channel no playing clip
// carries any more (and the rest pose does not name) reads as absent again.
TEST_F(AnimatorTest, AChannelLeavesThePoseWithTheClipThatCarriedIt) {
  animator->Advance(0.02f);
  // The second argument is returned for an absent channel. -1 is a value that neither DeathClip
  // nor the rest pose gives, so absent and zero can be told apart.
  EXPECT_FLOAT_EQ(animator->GetChannel("Lean", -1.0f), -1.0f);
  animator->Play("Death.Death");
  animator->Advance(0.02f);
  EXPECT_FLOAT_EQ(animator->GetChannel("Lean", -1.0f), 1.0f);
  EXPECT_TRUE(animator->pose().Has("LegSwing"));
  animator->Play("Death.Alive");
  // Play only switches the state; the channel leaves the pose when the next Advance builds it
  // anew.
  animator->Advance(0.02f);
  EXPECT_FLOAT_EQ(animator->GetChannel("Lean", -1.0f), -1.0f);
  EXPECT_FALSE(animator->pose().Has("Lean"));
  EXPECT_FLOAT_EQ(animator->GetChannel("ArmRaise", -1.0f), 0.0f) << "the rest pose stays";
}

// Keeps root motion off while its state is current. Leaving writes true and does not restore an
// earlier value.
class RootMotionOff : public StateMachineBehaviour {
 public:
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.applyRootMotion = false; }
  void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override { a.applyRootMotion = true; }
};

TEST_F(AnimatorTest, StateBehavioursHearEntryAndExit) {
  auto g = CharacterGraph();
  // The behaviour is added before SetController, so the animator meets it when it binds the graph.
  // Layer 2 is Death, and its state 1 is the one added after Alive.
  g->layers[2].states[1].AddBehaviour<RootMotionOff>();  // Death.Death
  animator->SetController(g);
  ASSERT_NE(animator->GetBehaviour<RootMotionOff>(), nullptr);
  animator->Play("Death.Death");
  animator->Advance(0.02f);
  EXPECT_FALSE(animator->applyRootMotion);
  animator->Play("Death.Alive");
  // No Advance stands before this check: Play itself reports the exit.
  EXPECT_TRUE(animator->applyRootMotion);
}

TEST_F(AnimatorTest, RunsEveryFrameAndHandlersDetachWithTheirOwner) {
  // This second component only owns the handler; the events are still raised on the first.
  // Destroying it can therefore end the subscription without disturbing the animator.
  auto* owner = go->AddComponent<AnimationEvents>();  // any object can own handlers
  int shots = 0;
  events->On("ShootEvent", owner, [&](const AnimationEvent& e) {
    EXPECT_FLOAT_EQ(e.time, 0.1f);
    ++shots;
  });
  animator->SetBool("IsAttack", true);
  animator->Play("TopMovement.Attack");
  // Half a second takes in the shot at 0.1 but not the one at 0.6, which falls in the next run,
  // after the owner is gone.
  device.RunSeconds(0.5f);
  EXPECT_EQ(shots, 1);
  device.world().Destroy(owner);
  device.RunSeconds(0.5f);
  EXPECT_EQ(shots, 1);
  // The device no longer advances a disabled animator, so its state time stands still.
  animator->SetEnabled(false);
  float t = animator->GetCurrentAnimatorStateInfo(1).normalizedTime;
  device.RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, t);
}

TEST(AnimatorControllerTest, ValidateNamesEveryFault) {
  // Stands outside the fixture, whose SetUp demands a graph without faults.
  AnimatorController g;
  g.AddBool("Attack").AddFloat("Speed").AddFloat("Speed");
  auto& layer = g.AddLayer("Base");
  layer.AddState("Idle").AddTransition("Run").When("Attack");
  layer.AddState("Idle");
  layer.AddAnyStateTransition("Die").When("Missing");
  // The target exists, so the fault here is the mode: If tests a bool or trigger, and Speed is a
  // float.
  layer.states[0].AddTransition("Idle").When("Speed", Mode::If);
  layer.AddState("Blend").Blend("Attack", {});
  std::vector<std::string> faults = g.Validate();
  // The exact count catches faults reported twice or left out; the search below matches only parts
  // of the messages, in any order.
  EXPECT_EQ(faults.size(), 6u);
  for (const char* needle :
       {"duplicate parameter 'Speed'", "duplicate state 'Base.Idle'", "Idle -> Run: no such state",
        "no parameter 'Missing'", "does not fit parameter 'Speed'"}) {
    bool found = false;
    for (auto& f : faults) found = found || f.find(needle) != std::string::npos;
    EXPECT_TRUE(found) << needle;
  }
}

}  // namespace
}  // namespace bf
