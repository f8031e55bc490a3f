// The character's animator graph and the components that drive it: the vocabulary, firing
// cycles timed per weapon, reload, grenade throw, death and respawn.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "character/animations_events_handler.h"
#include "character/bone_rotation.h"
#include "character/character_anim_graph.h"
#include "character/character_animation.h"
#include "character/character_motor.h"
#include "data/catalog_loader.h"
#include "platform/anim/animator.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace bf {
namespace {

using PType = AnimatorControllerParameterType;
// Run turns seconds into ticks with this, so it has to agree with the step that Tick() takes when
// given no argument.
constexpr float FRAME = 1.0f / 60.0f;

const CatalogContent& Catalog() {
  static CatalogLoadResult result = CatalogLoader::LoadFile(CatalogLoader::DefaultPath());
  EXPECT_TRUE(result.ok());
  return *result.content;
}

// The table is built once and searched in order. An unknown id fails the test but still returns
// the first entry, so the caller has a valid reference to go on with.
const WeaponAnimTiming& Timing(const std::string& id) {
  static std::vector<WeaponAnimTiming> all = WeaponAnimTimings(Catalog());
  for (auto& t : all)
    if (t.gunId == id) return t;
  ADD_FAILURE() << "no weapon " << id;
  return all.front();
}

// Answers the animation's questions from a copied timing and counts what it is told to do. A name
// that was never called reads as 0 from the map.
class FakeWeapon : public IAnimatedWeapon {
 public:
  explicit FakeWeapon(WeaponAnimTiming t) : timing(std::move(t)) {}
  WeaponAnimTiming timing;
  // By default an attack resumes after a reload; ReloadStopsTheWeaponAndFinishesOnce clears the
  // second flag to get the other outcome.
  bool reloading = false, continueAfterReload = true;
  std::map<std::string, int> calls;
  std::string gunId() const override { return timing.gunId; }
  bool isReloading() const override { return reloading; }
  bool isLoopShooting() const override { return timing.isLoopShooting; }
  bool hasShootCycle() const override { return timing.hasShootCycle; }
  bool continueSootAfterReload() const override { return continueAfterReload; }
  void OnReload() override { ++calls["OnReload"]; }
  void OnShootCycleEnded() override { ++calls["OnShootCycleEnded"]; }
  void PlayReloadSound() override { ++calls["PlayReloadSound"]; }
  void OnReloadFinished() override { ++calls["OnReloadFinished"]; }
  void ShowArrow() override { ++calls["ShowArrow"]; }
  void HideArrow() override { ++calls["HideArrow"]; }
};

// The character's side: weapon set and the actions the clips time, with when they happened.
class FakeCharacter : public Component, public IAnimatedWeaponSet, public ICharacterAnimActions {
 public:
  std::unique_ptr<FakeWeapon> weapon;
  Event<> switched;
  std::map<std::string, std::vector<float>> at;
  IAnimatedWeapon* CurrentWeapon() override { return weapon.get(); }
  // Until Hold is called there is no weapon: CurrentWeapon gives null and the pose index is 0.
  float WeaponIndexForAnimator() override { return weapon ? weapon->timing.animIndex : 0; }
  Event<>& WeaponSwitched() override { return switched; }
  void PushBullet() override { at["PushBullet"].push_back(Time::time()); }
  void ApplyMeleeAttack() override { at["ApplyMeleeAttack"].push_back(Time::time()); }
  void ThrowGrenadeAnimEvent() override { at["ThrowGrenadeAnimEvent"].push_back(Time::time()); }
  void ThrowGrenadeAnimEventEnd() override { at["ThrowGrenadeAnimEventEnd"].push_back(Time::time()); }
};

// Puts the real animation, animator and event handler on a child model, and the fake character on
// its parent. Tests act on the animation, let time pass with Run, then read the animator's state
// and the calls that reached the fakes.
class AnimGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = GameObject::Create("Character");
    character = root->AddComponent<FakeCharacter>();
    GameObject* model = GameObject::Create("Model", root->transform());
    animation = model->AddComponent<CharacterAnimation>();
    animator = model->AddComponent<Animator>(CharacterAnimGraph(Catalog()));
    animation->animator = animator;
    model->AddComponent<AnimationsEventsHandler>();
    grenade = GameObject::Create("HandGrenade", model->transform());
    // Starts switched off, so the grenade test can tell that the throw itself turned it on. Both
    // components below get this same object.
    grenade->SetActive(false);
    animation->grenade = grenade;
    model->GetComponent<AnimationsEventsHandler>()->grenade = grenade;
  }
  void Hold(const std::string& gunId) {
    // The weapon is replaced before the event goes out, so a listener that asks for the current
    // weapon gets the new one. The old fake and its call counts are gone after this.
    character->weapon = std::make_unique<FakeWeapon>(Timing(gunId));
    character->switched.Invoke();
  }
  void Run(float seconds) {
    // Rounds to the nearest tick, because the float division can land just under a whole number:
    // 0.2 s must give 12 ticks, where cutting off could give 11.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / FRAME)); i < n; ++i) device.Tick();
  }
  std::string Top() {
    return animator->GetCurrentAnimatorStateInfo(animator->GetLayerIndex("TopMovement")).fullPath;
  }
  // An action that never happened gets an empty list here, and so counts as 0.
  int Count(const std::string& action) { return static_cast<int>(character->at[action].size()); }

  Device device;
  Device::Scope scope{device};
  GameObject* root = nullptr;
  GameObject* grenade = nullptr;
  FakeCharacter* character = nullptr;
  CharacterAnimation* animation = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimGraphTest, GraphProvidesTheVocabulary) {
  const AnimatorController& g = *animator->controller();
  EXPECT_TRUE(g.Validate().empty());
  const std::vector<std::pair<const char*, PType>> params = {{"Speed_f", PType::Float},
                                                             {"IsAttack", PType::Bool},
                                                             {"Death_b", PType::Bool},
                                                             {"WeaponIndex", PType::Float}};
  for (auto& [name, type] : params) {
    const AnimatorControllerParameter* p = g.FindParameter(name);
    ASSERT_TRUE(p) << name;
    EXPECT_EQ(p->type, type) << name;
  }
  // The middle value means standing still: SpeedKOf gives the same 0.5 for no movement input.
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed_f"), 0.5f);
  for (const char* state : {"TopMovement.Attack", "TopMovement.Idle", "TopMovement.Reload", "Death.Death",
                            "Death.Alive", "GrenadeThrow"}) {
    // No tick runs between Play and the check, so the new state must be reported at once.
    animator->Play(state);
    std::string name = state;
    // Names starting with D are looked up on layer 2, the others on layer 1. GrenadeThrow carries
    // no layer prefix but belongs to layer 1 too.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(name == "GrenadeThrow" ? 1 : (name[0] == 'D' ? 2 : 1))
                    .IsName(name))
        << state;
  }
  // Every clip event is one the handler answers, and the handler's list is fully used.
  std::set<std::string> used;
  for (auto& layer : g.layers)
    for (auto& s : layer.states) {
      // A state's clips can sit in its blend tree as well as in its motion, as the attack clips of
      // the weapons do. Both are gathered, and empty references are skipped.
      std::vector<AnimationClipRef> clips = {s.motion};
      for (auto& m : s.blendTree) clips.push_back(m.clip);
      for (auto& c : clips)
        if (c)
          for (auto& e : c->events()) used.insert(e.functionName);
    }
  const auto& names = AnimationsEventsHandler::EventNames();
  EXPECT_EQ(used, std::set<std::string>(names.begin(), names.end()));
}

TEST_F(AnimGraphTest, EveryWeaponCycleLastsItsShootDuration) {
  const AnimatorController& g = *animator->controller();
  const AnimatorState* attack = g.layers[g.LayerIndex("TopMovement")].FindState("Attack");
  for (auto& w : WeaponAnimTimings(Catalog())) {
    // The index is the position of the weapon's clip in the blend tree of the Attack state, which
    // is why it can be used directly below.
    int i = AttackIndexOf(g, w.gunId);
    ASSERT_GE(i, 0) << w.gunId;
    const AnimationClip& clip = *attack->blendTree[i].clip;
    EXPECT_FLOAT_EQ(clip.length(), w.shootDuration) << w.gunId;
    EXPECT_EQ(clip.isLooping(), w.isLoopShooting) << w.gunId;
  }
  // Not 0, since that is the valid index of the first clip.
  EXPECT_EQ(AttackIndexOf(g, "no_such_gun"), -1);
}

// Shots per second of holding the trigger, and where the cycle leaves the upper body.
TEST_F(AnimGraphTest, ShotsFollowEachWeaponsCycle) {
  struct Case {
    const char* gun;
    const char* action;
    int count;  // in 1.0 s of holding
    bool stillAttacking;
  };
  // The count is one shot at the start plus one for each further cycle start inside the second.
  // The chainsaw strikes at 0, 0.15 … 0.90, which makes 7; the next would come at 1.05.
  const Case cases[] = {
      {"smg", "PushBullet", 13, true},            // 0.08 s loop: shots at 0, 0.08 … 0.96
      {"flame_thrower", "PushBullet", 20, true},  // 0.05 s loop
      {"pistol", "PushBullet", 1, false},         // one closed cycle per press
      {"axe", "ApplyMeleeAttack", 1, false},     {"chainsaw", "ApplyMeleeAttack", 7, true},  // 0.15 s loop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gun);
    // Builds a new character for each weapon, so the action counts start from zero and no state
    // carries over. The members then point to the new one.
    SetUp();
    Hold(c.gun);
    animation->Shoot();
    // At a full second the flame thrower's 0.05 s loop would begin its 21st cycle, so the time
    // asked for is half a frame less.
    Run(1.0f - FRAME / 2);
    EXPECT_EQ(Count(c.action), c.count);
    EXPECT_EQ(animation->IsInAttackMode(), c.stillAttacking);
    animation->UnShoot();
    Run(0.5f);
    EXPECT_EQ(Top(), "TopMovement.Idle");
    EXPECT_EQ(Count(c.action), c.count) << "no shot after the stop";
  }
}

TEST_F(AnimGraphTest, ShotsLeaveAtTheCycleStarts) {
  Hold("assault_rifle");  // 0.1 s loop
  float start = Time::time();
  animation->Shoot();
  Run(0.55f);
  const auto& shots = character->at["PushBullet"];
  // Cycles start at 0, 0.1 … 0.5 s, which makes six. The run ends halfway through the sixth, so a
  // shot that comes a frame late does not change the count.
  ASSERT_EQ(shots.size(), 6u);
  EXPECT_LE(shots[0] - start, FRAME) << "the first shot leaves with the press";
  // Each shot leaves in the frame that reaches its cycle start.
  for (size_t i = 0; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[0], 0.1f * i, FRAME + 1e-4f);
}

TEST_F(AnimGraphTest, ClosedCycleEndsOrRepeatsByAutoShoot) {
  Hold("sword");  // closed cycle of 0.6 s
  animation->Shoot();
  // Slightly longer than the 0.6 s cycle, which leaves about three frames for the return to idle.
  Run(0.65f);
  EXPECT_EQ(Top(), "TopMovement.Idle");
  EXPECT_EQ(character->weapon->calls["OnShootCycleEnded"], 1);
  EXPECT_FALSE(animation->IsInAttackMode());

  // Auto-shoot without a character that keeps shooting also returns to idle.
  CharacterSeams::Current().autoshootEnabled = [] { return true; };
  // No characterMotor is set in this test, so the auto-shoot setting alone must not start another
  // cycle.
  animation->Shoot();
  Run(0.65f);
  EXPECT_EQ(Top(), "TopMovement.Idle");
  // One blow for each of the two presses.
  EXPECT_EQ(Count("ApplyMeleeAttack"), 2);
}

TEST_F(AnimGraphTest, AutoShootKeepsAClosedCycleGoingWhileShooting) {
  // Only its isNowShooting flag is used by the test, so the motor sits on an object of its own and
  // is handed over by pointer.
  GameObject* other = GameObject::Create("Motor");
  auto* motor = other->AddComponent<CharacterMotor>();
  animation->characterMotor = motor;
  CharacterSeams::Current().autoshootEnabled = [] { return true; };
  Hold("axe");  // closed cycle of 0.7 s
  motor->isNowShooting = true;
  animation->Shoot();
  // Cycles start at 0, 0.7 and 1.4 s, so three blows have fallen and the third cycle is still
  // running until 2.1 s.
  Run(2.0f);
  EXPECT_EQ(Top(), "TopMovement.Attack");
  EXPECT_EQ(Count("ApplyMeleeAttack"), 3);
  motor->isNowShooting = false;
  // Goes on to 2.75 s. A fourth cycle would start at 2.1 s and its blow would fall within this
  // time, so the unchanged count shows that none began.
  Run(0.75f);
  EXPECT_EQ(Top(), "TopMovement.Idle");
  EXPECT_EQ(Count("ApplyMeleeAttack"), 3) << "the running cycle finishes, no new one starts";
}

TEST_F(AnimGraphTest, BowNocksShootsAndHitsOncePerCycle) {
  Hold("bow");
  animation->Shoot();
  Run(0.95f);
  // One bow cycle sends events to both sides: the shot and the hit go to the character, showing
  // and hiding the arrow to the weapon. Each must come exactly once.
  EXPECT_EQ(Count("PushBullet"), 1);
  EXPECT_EQ(Count("ApplyMeleeAttack"), 1);
  EXPECT_EQ(character->weapon->calls["ShowArrow"], 1);
  EXPECT_EQ(character->weapon->calls["HideArrow"], 1);
}

TEST_F(AnimGraphTest, ReloadStopsTheWeaponAndFinishesOnce) {
  Hold("assault_rifle");
  animation->Shoot();
  Run(0.2f);
  // Has to be cleared before ReloadR, as attack mode is checked right after that call with no tick
  // in between.
  character->weapon->continueAfterReload = false;
  animation->ReloadR();
  EXPECT_EQ(character->weapon->calls["OnReload"], 1);
  EXPECT_FALSE(animation->IsInAttackMode());
  EXPECT_EQ(Top(), "TopMovement.Reload");
  // The extra 0.3 s covers the way back to idle, and would also reveal a second finish event.
  Run(ReloadLength(1) + 0.3f);
  EXPECT_EQ(character->weapon->calls["PlayReloadSound"], 1);
  EXPECT_EQ(character->weapon->calls["OnReloadFinished"], 1);
  EXPECT_EQ(Top(), "TopMovement.Idle");
}

TEST_F(AnimGraphTest, ReloadWhileHeldResumesTheAttack) {
  Hold("assault_rifle");
  animation->Shoot();
  Run(0.1f);
  animation->ReloadR();
  // The fake's default lets the attack go on after the reload, so attack mode stays on while the
  // reload plays.
  EXPECT_TRUE(animation->IsInAttackMode());
  // Taken after the reload has begun, so the shots from the first 0.1 s cannot pass for resumed
  // ones.
  int before = Count("PushBullet");
  Run(ReloadLength(1) + 0.25f);
  EXPECT_EQ(Top(), "TopMovement.Attack");
  EXPECT_GT(Count("PushBullet"), before);
}

TEST_F(AnimGraphTest, GrenadeLeavesTheHandOnce) {
  Hold("pistol");
  float start = Time::time();
  animation->ThrowGrenade();
  // Shown by the call itself, before any tick.
  EXPECT_TRUE(grenade->activeSelf());
  Run(GRENADE_THROW_LENGTH + 0.3f);
  ASSERT_EQ(Count("ThrowGrenadeAnimEvent"), 1);
  // Events are stamped with the time of the tick that raises them, so the release may be up to two
  // frames, about 0.033 s, away from the exact moment.
  EXPECT_NEAR(character->at["ThrowGrenadeAnimEvent"][0] - start, GRENADE_RELEASE_TIME, 2 * FRAME);
  EXPECT_EQ(Count("ThrowGrenadeAnimEventEnd"), 1);
  EXPECT_FALSE(grenade->activeSelf());
  EXPECT_EQ(Top(), "TopMovement.Idle");
}

TEST_F(AnimGraphTest, DeathAndRespawn) {
  GameObject* bone = GameObject::Create("Neck", root->transform());
  // Both rotations go off at death, but only this one comes back at respawn here, so each is
  // checked separately.
  auto* fixed = bone->AddComponent<BoneRotation>();
  auto* spine = bone->AddComponent<SpineRotation>();
  Hold("smg");
  animation->Shoot();
  Run(0.1f);
  animation->OnDie();
  EXPECT_FALSE(animation->IsInAttackMode());
  EXPECT_TRUE(animator->GetBool("Death_b"));
  // Read without a tick after OnDie: the death state is entered at once, not through a transition
  // over later frames. The respawn below is checked in the same way.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(2).IsName("Death.Death"));
  EXPECT_FALSE(fixed->enabled());
  EXPECT_FALSE(spine->enabled());
  Run(1.0f);
  animation->OnRespawn();  // no network view: the owner's copy keeps its spine off
  EXPECT_FALSE(animator->GetBool("Death_b"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(2).IsName("Death.Alive"));
  EXPECT_TRUE(fixed->enabled());
  EXPECT_FALSE(spine->enabled());
}

TEST_F(AnimGraphTest, WeaponSwitchSetsThePoseSet) {
  Hold("missile_launcher");
  // Two numbers with different meanings: WeaponIndex is the pose set from the weapon's timing,
  // AttackIndex the place of its clip in the attack blend tree. No tick has run, so both are
  // written while the switch event is handled.
  EXPECT_FLOAT_EQ(animator->GetFloat("WeaponIndex"), 3.0f);
  EXPECT_FLOAT_EQ(animator->GetFloat("AttackIndex"),
                  static_cast<float>(AttackIndexOf(*animator->controller(), "missile_launcher")));
  animation->EnterPauseMode();
  EXPECT_EQ(Top(), "TopMovement.Idle");
}

TEST(CharacterAnimationSpeed, FromTheMovementInput) {
  struct Case {
    Vector2 dir;
    float speed;
  };
  // When the axes disagree, y decides: (-1, 1) gives 1 and (1, -1) gives 0. With y at zero, x
  // decides in the same way, and no input gives the middle value, 0.5.
  const Case cases[] = {{{-1, 1}, 1.0f}, {{1, -1}, 0.0f}, {{-1, 0}, 0.0f}, {{1, 0}, 1.0f}, {{0, 0}, 0.5f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CharacterAnimation::SpeedKOf(c.dir), c.speed);
}

}  // namespace
}  // namespace bf
