// A bot playing on a hand-built arena through the on-screen controls: walking around a wall to
// a destination and out of a dead end, keeping to a platform while it dodges, seeing enemies
// only in its line of sight, aiming at one within its spread once its reaction delay is over,
// pressing the trigger the way its weapon fires, throwing grenades, and reloading an empty
// weapon.
#include <cmath>

#include "ai/bot_perception.h"
#include "bot_fixture.h"
#include "camera_input/player_link.h"
#include "platform/core/time.h"
#include "platform/nav/nav_mesh.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"

namespace bf::test {
namespace {

using BotPlayTest = BotArenaTest;

// Each test lays the floor before StartBot, because the navigation mesh is built from the world at
// that moment, and spawns enemies afterwards. It then ticks the device in fixed frames of 1/60
// second and reads the brain's state, its controls and the body's position. Some tests skip the
// brain and ask BotPerception directly what can be seen from the current view. Characters placed
// by hand are followed by Physics::SyncTransforms where the next query needs them at once. The
// later fixtures add a difficulty, a magazine or a weapon to the same arena.
TEST_F(BotPlayTest, WalksAroundAWallToItsDestination) {
  Ground();
  Box("Wall", {0, 1.5f, 5}, {12, 3, 1});
  BotSkill skill;
  StartBot(skill);
  ASSERT_TRUE(NavMesh::IsBuilt());
  const Vector3 goal{0, 0, 10};
  brain->orderedDestination = goal;
  float widest = 0;
  int frames = 0;
  // Allows 20 seconds of game time. If the bot never arrives the loop just ends, and the distance
  // check after it fails.
  for (; frames < 20 * 60 && Vector3::Distance(me->transform()->position(), goal) > 1.2f; ++frames) {
    device.Tick();
    widest = std::max(widest, std::fabs(me->transform()->position().x));
  }
  EXPECT_LE(Vector3::Distance(me->transform()->position(), goal), 1.2f) << "after " << frames << " frames";
  EXPECT_EQ(brain->state(), BotState::GoTo);
  // The wall is 12 wide and centred on x 0, so its ends lie at -6 and 6. Whichever side the bot
  // picks, its x has to pass 6 in size.
  EXPECT_GT(widest, 6.0f) << "the way leads round the end of the wall";
}

TEST_F(BotPlayTest, BacksOutOfADeadEndToReachWhatLiesBehindIt) {
  Ground();
  // A pocket open to the south; the bot stands in it, facing its back wall.
  Box("Back", {0, 1.5f, 3}, {6, 3, 1});
  Box("West", {-2.5f, 1.5f, 0}, {1, 3, 6});
  Box("East", {2.5f, 1.5f, 0}, {1, 3, 6});
  // The back wall's face is at z 2.5, a metre ahead, while the side walls run to z -3. The bot
  // must first walk about 4.5 metres away from its goal, so simply heading for it would never get
  // there.
  StartBot(BotSkill{}, {0, 0, 1.5f});
  const Vector3 goal{0, 0, 9};
  brain->orderedDestination = goal;
  int frames = 0;
  for (; frames < 20 * 60 && Vector3::Distance(me->transform()->position(), goal) > 1.2f; ++frames)
    device.Tick();
  EXPECT_LE(Vector3::Distance(me->transform()->position(), goal), 1.2f)
      << "still at " << me->transform()->position().x << ", " << me->transform()->position().z;
}

TEST_F(BotPlayTest, KeepsToARaisedPlatformWhileDodgingAnEnemy) {
  Box("Platform", {0, -0.5f, 0}, {9, 1, 9});  // nothing around it but a long fall
  BotSkill skill;
  // Gives the dodge real sideways movement; with 0, as in the aiming tests, the bot would stand
  // and never come near an edge.
  skill.strafeSpeed = 1.0f;
  // The platform ends at z -4.5, only two metres behind the bot.
  StartBot(skill, {0, 0, -2.5f});
  Spawn({0, 0, 3}, 180);
  Physics::SyncTransforms();
  float lowest = 0;
  bool fought = false;
  for (int i = 0; i < 12 * 60; ++i) {
    device.Tick();
    // Keeps the lowest height of the whole run, so a fall is caught even if the bot is back on the
    // platform at the end. The platform's top is at y 0.
    lowest = std::min(lowest, me->transform()->position().y);
    fought = fought || brain->state() == BotState::Fight;
  }
  // Makes sure there was a fight to dodge in; a bot that never noticed the enemy would pass the
  // height check by standing still.
  EXPECT_TRUE(fought);
  EXPECT_GT(lowest, -0.5f) << "stepped off the edge";
}

TEST_F(BotPlayTest, SeesAnEnemyOnlyInItsLineOfSightWithinRangeAndView) {
  Ground();
  StartBot(BotSkill{});
  struct Case {
    const char* what;
    Vector3 enemyAt;
    bool wall;
    bool seen;
  } cases[] = {
      {"in the open ahead", {2, 0, 15}, false, true},    {"behind a wall", {0, 0, 15}, true, false},
      {"beside the wall's end", {9, 0, 15}, true, true}, {"behind the bot", {0, 0, -15}, false, false},
      {"beyond sight", {0, 0, 70}, false, false},
  };
  for (const Case& c : cases) {
    // The wall covers x -4 to 4 around z 8. The line to an enemy at {9, 0, 15} is already at x 4.5
    // when it reaches the near face at z 7.5, so it passes the end, while the line to {0, 0, 15}
    // runs into the middle.
    GameObject* wall = c.wall ? Box("Wall", {0, 1.5f, 8}, {8, 3, 1}) : nullptr;
    CharacterMotor* enemy = Spawn(c.enemyAt, 180);
    Physics::SyncTransforms();
    // Asked directly, so the answer holds for this instant and no reaction delay comes into it.
    auto seen = BotPerception::Look(*me, Eye(), ViewDirection(), BotSkill{});
    EXPECT_EQ(seen.has_value(), c.seen) << c.what;
    if (seen) {
      EXPECT_EQ(seen->target, enemy) << c.what;
    }
    // Spawn appended the enemy to the player list, so it is the last entry. It is taken out before
    // the object is destroyed, or the list would keep a pointer to a character that is gone.
    gc->Players.pop_back();
    Device::Current().world().Destroy(enemy->gameObject());
    if (wall) Device::Current().world().Destroy(wall);
    // A frame between cases, so that the destroyed enemy and wall do not linger into the next one.
    Frames(1);
  }
}

TEST_F(BotPlayTest, TeammatesAndTheDeadAreNoTargets) {
  Ground();
  StartBot(BotSkill{});
  CharacterMotor* mate = Spawn({0, 0, 10});
  me->myTeam = mate->myTeam = TeamID::TeamA;
  CharacterMotor* dead = Spawn({3, 0, 12});
  dead->playerInfo.hitPoints = 0;
  Physics::SyncTransforms();
  EXPECT_FALSE(BotPerception::Look(*me, Eye(), ViewDirection(), BotSkill{}).has_value());
  // Only the team changes, so a sighting now proves that the refusal above came from the team and
  // not from the view.
  mate->myTeam = TeamID::TeamB;
  EXPECT_TRUE(BotPerception::Look(*me, Eye(), ViewDirection(), BotSkill{}).has_value());
}

TEST_F(BotPlayTest, FetchesAHeartOnlyWhenHurt) {
  struct Case {
    float hitPoints;
    BotState expect;
  } cases[] = {{100, BotState::Roam}, {20, BotState::FetchHeart}};
  Ground();
  StartBot(BotSkill{});
  GameObject* heart = Box("Heart", {6, 0.5f, 8}, {0.6f, 0.6f, 0.6f});
  // A trigger does not block movement, so the bot can walk right into the heart. It is also added
  // after the mesh was built and leaves no hole in it.
  heart->GetComponent<BoxCollider>()->SetIsTrigger(true);
  heart->SetTag("Life");
  // The order matters: the last case leaves the bot at 20 hit points, and the walk to the heart
  // below depends on that.
  for (const Case& c : cases) {
    me->playerInfo.hitPoints = c.hitPoints;
    Frames(5);
    EXPECT_EQ(brain->state(), c.expect) << c.hitPoints;
  }
  for (int i = 0; i < 10 * 60 && Vector3::Distance(me->transform()->position(), {6, 0, 8}) > 1.2f; ++i)
    Frames(1);
  EXPECT_LE(Vector3::Distance(me->transform()->position(), {6, 0, 8}), 1.2f) << "walked to the heart";
}

TEST_F(BotPlayTest, DeadBotAsksToComeBackAfterTheCountdownOnly) {
  Ground();
  StartBot(BotSkill{});
  Frames(10);
  me->playerInfo.hitPoints = 0;
  // Stops five frames short of the wait, so no request may have been made yet; the four seconds
  // further down carry it well past.
  Frames(static_cast<int>(BotBrain::RESPAWN_WAIT * 60) - 5);
  EXPECT_EQ(brain->state(), BotState::Dead);
  EXPECT_EQ(brain->respawnRequests(), 0) << "the continue button counts down first";
  EXPECT_FALSE(brain->controls().stickHeld());
  Frames(4 * 60);
  EXPECT_GT(brain->respawnRequests(), 0);
}

// Run once for each difficulty, because the delay and the spread that the checks use come from the
// skill itself.
class BotAimPlayTest : public BotArenaTest, public ::testing::WithParamInterface<BotDifficulty> {};

TEST_P(BotAimPlayTest, AimsAtAnEnemyWithinItsSpreadOnlyAfterItsReactionDelay) {
  Ground();
  BotSkill skill = BotSkill::For(GetParam());
  skill.strafeSpeed = 0;  // stands, so the angles are the aim's alone
  StartBot(skill);
  // Taken before the enemy exists, as the heading the view must keep until the bot reacts.
  float yaw0 = LookAngles::Of(ViewDirection()).yaw;
  CharacterMotor* enemy = Spawn({8, 0, 12}, 180);  // about 34 degrees to the right
  float seenAt = -1;
  bool firedEarly = false;
  for (int i = 0; i < 4 * 60; ++i) {
    device.Tick();
    // Stored once, at the first sighting, so acquiring the target again later cannot move the
    // start of the delay. A negative acquiredAt means nothing has been seen yet.
    if (seenAt < 0 && brain->acquiredAt() >= 0) seenAt = brain->acquiredAt();
    if (seenAt < 0) continue;
    float since = Time::time() - seenAt;
    // Leaves out the last 0.05 seconds, three frames, so that rounding to whole frames cannot
    // count a timely reaction as an early one.
    if (since < skill.reactionDelay - 0.05f) {
      EXPECT_NEAR(Mathf::DeltaAngle(yaw0, LookAngles::Of(ViewDirection()).yaw), 0.0f, 0.5f)
          << "turned before noticing, " << since << " s after the sighting";
      firedEarly = firedEarly || brain->controls().firing();
    }
  }
  // While nothing is seen the loop skips its checks, so without this line a blind bot would pass
  // them all.
  ASSERT_GE(seenAt, 0.0f) << "never saw the enemy";
  EXPECT_FALSE(firedEarly);
  EXPECT_EQ(brain->state(), BotState::Fight);
  // Long after the turn the view keeps within the settled spread (plus the view's lag).
  float worst = 0, total = 0;
  for (int i = 0; i < 60; ++i) {
    device.Tick();
    // Measured from the camera to the chest, so the error includes everything between the aim and
    // the screen: controls, body and camera.
    float off = Vector3::Angle(ViewDirection(), BotPerception::ChestOf(*enemy) - Eye());
    worst = std::max(worst, off);
    total += off;
  }
  EXPECT_LE(worst, skill.settledSpread + 1.5f);
  EXPECT_GT(total / 60, 0.05f) << "a person's aim is never exact";
}

INSTANTIATE_TEST_SUITE_P(Difficulties, BotAimPlayTest,
                         ::testing::Values(BotDifficulty::Easy, BotDifficulty::Normal, BotDifficulty::Hard),
                         [](const auto& info) { return std::string(BotDifficultyName(info.param)); });

// A weapon of the character's set, drawn, with the magazine it is given.
class BotReloadTest : public BotArenaTest, public ::testing::WithParamInterface<int> {};

TEST_P(BotReloadTest, TapsReloadOnlyWhenTheMagazineIsEmpty) {
  Ground();
  StartBot(BotSkill{});
  // The character may come with a weapon set of its own; one is added only when it has none.
  PlayerWeaponManager* set = PlayerLink::WeaponSet(me);
  if (!set) set = me->gameObject()->AddComponent<PlayerWeaponManager>();
  GameObject* gun = GameObject::Create("TestGun", me->transform());
  auto* weapon = gun->AddComponent<BaseWeaponScript>();
  // The new components get their first frames before the weapon and its ammunition are set by
  // hand, so whatever they do on starting cannot overwrite that.
  Frames(2);
  set->CurrentWeapon.Reset(weapon);
  weapon->SetAmmo(GetParam());
  bool empty = GetParam() == 0;
  brain->orderedDestination = me->transform()->position();  // stays put
  Frames(30);
  // Checks both ends, the tap and the weapon's own reloading flag, since a tap that never reached
  // the weapon would be no reload.
  EXPECT_EQ(brain->reloadTaps() > 0, empty);
  EXPECT_EQ(weapon->isReloading, empty);
}

INSTANTIATE_TEST_SUITE_P(Magazines, BotReloadTest, ::testing::Values(0, 50));

// An armed bot facing an enemy ten metres ahead.
class BotArmedTest : public BotArenaTest {
 protected:
  // Prepares the arena, the bot and a weapon in its hand, in that order, because the weapon hangs
  // on the character StartBot creates. Call it once per test, before spawning enemies. The weapon
  // belongs to its game object, so the caller must not delete it.
  BaseWeaponScript* Arm(const BotSkill& skill) {
    Ground();
    StartBot(skill);
    PlayerWeaponManager* set = PlayerLink::WeaponSet(me);
    if (!set) set = me->gameObject()->AddComponent<PlayerWeaponManager>();
    auto* weapon = GameObject::Create("TestGun", me->transform())->AddComponent<BaseWeaponScript>();
    Frames(2);
    set->CurrentWeapon.Reset(weapon);
    // Plenty for the whole test, so no reload interrupts the firing that is being measured.
    weapon->SetAmmo(1000);
    return weapon;
  }
  PlayerWeaponManager* Set() { return PlayerLink::WeaponSet(me); }
};

class BotTriggerTest : public BotArmedTest, public ::testing::WithParamInterface<bool> {};

// A single-shot weapon fires once per press, so the finger taps it again as soon as the gun is
// ready; a looping one fires while held, so the finger stays down through a burst.
TEST_P(BotTriggerTest, PressesASingleShotTriggerAgainAndAgainButHoldsALoopingOne) {
  const bool looping = GetParam();
  BotSkill skill;
  skill.strafeSpeed = 0;
  BaseWeaponScript* weapon = Arm(skill);
  weapon->isLoopShooting = looping;
  Spawn({0, 0, 10}, 180);
  Physics::SyncTransforms();
  Frames(90);  // sees, reacts, settles
  int presses = 0, heldFrames = 0;
  // Starts from the present state, so a trigger already held down is not counted as a new press.
  bool was = brain->controls().firing();
  for (int i = 0; i < 6 * 60; ++i) {
    device.Tick();
    bool pressed = brain->controls().firing();
    // Counts only the change from up to down. Up, down, down, up, down gives two presses over
    // three held frames.
    presses += pressed && !was;
    heldFrames += pressed;
    was = pressed;
  }
  // Also keeps the division below away from zero and from a rate based on a handful of frames.
  ASSERT_GT(heldFrames, 60) << "hardly fired at an enemy in the open";
  // Presses per second of held time, not of the whole run, so pauses between bursts do not matter.
  // Twelve presses over 180 held frames give 4 a second, which is tapping; two over the same 180
  // give about 0.67, which is holding.
  float perHeldSecond = static_cast<float>(presses) / (static_cast<float>(heldFrames) * FRAME);
  if (looping)
    EXPECT_LT(perHeldSecond, 1.6f) << "one press a burst";
  else
    EXPECT_GT(perHeldSecond, 2.2f) << "a shot needs a press of its own";
}

INSTANTIATE_TEST_SUITE_P(Weapons, BotTriggerTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Looping" : "SingleShot"); });

TEST_F(BotArmedTest, ThrowsAGrenadeAtAnEnemyInThrowingRangeOnly) {
  BotSkill skill;
  skill.strafeSpeed = 0;
  // Each four-second wait below covers several of these periods, and there are grenades in stock,
  // so a count of zero means the bot held back because of the distance.
  skill.grenadePeriod = 1.0f;
  Arm(skill);
  Set()->grenadesCount = 3;
  CharacterMotor* enemy = Spawn({0, 0, 3}, 180);
  Physics::SyncTransforms();
  Frames(4 * 60);
  EXPECT_EQ(brain->grenadeThrows(), 0) << "too close: it would catch itself";
  enemy->transform()->SetPosition({0, 0, 12});
  Physics::SyncTransforms();
  Frames(4 * 60);
  EXPECT_GT(brain->grenadeThrows(), 0);
}

}  // namespace
}  // namespace bf::test
