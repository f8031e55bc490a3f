// Zombie survival: the wave clock and the weighted kinds as tables, and a zombie on a small
// arena: it hunts the nearer living player, stops to bite in reach, walks on when the target
// steps away, dies once, and counts for the room.
#include <gtest/gtest.h>

#include "ai/bot_survival.h"
#include "ai/inv_zombie.h"
#include "ai/zombie_templates.h"
#include "bot_fixture.h"
#include "camera_input/player_link.h"
#include "character/player_health.h"
#include "data/game_config_data.h"
#include "data/match_state.h"
#include "data/storage_controller.h"
#include "match/zombie_manager.h"
#include "platform/net/network_view.h"
#include "platform/ui/text.h"
#include "ui/survival_end_window.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"

namespace bf::test {
namespace {

// Covers the wave clock and the choice of kinds as plain calculations, then whole matches on the
// bot arena. The arena fixture registers the zombie templates, lays the ground and adds the match
// controller up front, so tests can spawn players with or without a bot. Tests set hit points,
// positions and room values directly and then run frames, because zombies, the manager and the bot
// respond only as the device ticks. The count of living zombies is shared state, which is why one
// test compares it with an earlier reading.
TEST(ZombieWaves, TheDefaultTableAdvancesEveryFortySecondsAndTheLastWaveStays) {
  ZombieManager zm;
  struct Case {
    double elapsed;
    int wave;
  };
  // Twelve waves of 40 seconds make the 480 in total. At 100 seconds two are over, so wave 2 runs;
  // 441 is just inside the last one, 11, and any later time stays there instead of running off the
  // table.
  for (Case c : {Case{0, 0}, {39.9, 0}, {40.5, 1}, {100, 2}, {439, 10}, {441, 11}, {5000, 11}})
    EXPECT_EQ(zm.WaveAt(c.elapsed), c.wave) << c.elapsed;
  EXPECT_DOUBLE_EQ(zm.TotalDuration(), 480.0);
}

TEST(ZombieWaves, KindsFollowTheWeightsAndClampToTheTemplates) {
  struct Case {
    std::vector<float> weights;
    // A point from 0 to 1 along the sum of the weights.
    float r;
    // How many templates exist; the kind never goes above the last of them.
    int templates;
    int kind;
  };
  const std::vector<float> usual{3, 3, 3, 1};
  // The usual weights add up to 10, so the kinds end at 0.3, 0.6, 0.9 and 1, and 0.31 falls to
  // kind 1. A weight of 0 takes up no room, so with {0, 0, 0, 1} even 0.01 gives kind 3. With two
  // templates 0.95 would choose kind 3 and is cut to 1.
  const Case cases[] = {
      {usual, 0.0f, 4, 0},         {usual, 0.29f, 4, 0},       {usual, 0.31f, 4, 1}, {usual, 0.59f, 4, 1},
      {usual, 0.61f, 4, 2},        {usual, 0.89f, 4, 2},       {usual, 0.91f, 4, 3}, {usual, 0.99f, 4, 3},
      {{0, 0, 0, 1}, 0.01f, 4, 3}, {{0, 0, 0, 1}, 0.5f, 4, 3}, {{1}, 0.7f, 1, 0},    {usual, 0.95f, 2, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZombieManager::KindFor(c.weights, c.r, c.templates), c.kind)
        << c.r << " of " << c.weights.size();
}

class ZombieArenaTest : public BotArenaTest {
 protected:
  // The controller must exist before the first Spawn, because Spawn adds a character to the player
  // list only when there is one. StartBot then finds it and does not make another.
  ZombieArenaTest() {
    ZombieTemplates::RegisterAll();
    Ground();
    AddMatchController();
  }
  InvZombie* SpawnZombie(Vector3 at) {
    GameObject* go = ObjectTemplates::Instantiate("ZombieWalker", at, Quaternion::identity());
    return go->GetComponent<InvZombie>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) device.Tick();
  }
};

TEST_F(ZombieArenaTest, HuntsTheNearerLivingPlayerBitesInReachAndDiesOnce) {
  CharacterMotor* mine = Spawn({0, 0, 0});
  gc->OurPlayer = mine;
  CharacterMotor* near = Spawn({0, 0, 9});
  near->GetComponent<NetworkView>()->SetSceneViewID(50);  // its hits travel as remote calls
  Frames(5);
  InvZombie* z = SpawnZombie({0, 0, 14});
  Frames(2);
  EXPECT_EQ(z->targetPlayer.get(), near) << "5 units away against our 14";
  Frames(150);  // it walks up without a mesh and starts biting
  EXPECT_TRUE(z->isAttacking);
  EXPECT_LT(near->playerInfo.hitPoints, near->playerInfo.max_hp);
  near->transform()->SetPosition({0, 0, -20});  // out of reach: it follows again
  Frames(3);
  EXPECT_FALSE(z->isAttacking);

  // Holds the number alive before the kill, for the comparisons below.
  const int killedBefore = ZombieManager::Statics().liveZombies;
  // More damage than the zombie has left: its hit points must stop at 0 and not go negative.
  z->Damage(z->hp + 50, 0);
  z->Damage(30, 0);  // already dead: nothing more happens
  EXPECT_EQ(z->hp, 0);
  EXPECT_FALSE(z->IsAlive());
  EXPECT_EQ(ZombieManager::Statics().liveZombies, killedBefore) << "removed only after its fall";
  // Long enough for the fall to finish. The count must drop by exactly one, so the second hit did
  // not count as another death.
  Frames(200);
  EXPECT_EQ(ZombieManager::Statics().liveZombies, killedBefore - 1);
}

TEST_F(ZombieArenaTest, TheMatchEndsWhenEveryoneIsDownAndKeepsOnlyABetterBestScore) {
  // Built before the match ends, so that it is there to receive the result.
  SurvivalEndWindow* window = SurvivalEndWindow::Build();
  CharacterMotor* mine = Spawn({0, 0, 0});
  gc->OurPlayer = mine;
  CharacterMotor* other = Spawn({4, 0, 0});
  auto* zm = GameObject::Create("ZombieManager")->AddComponent<ZombieManager>();
  Frames(3);
  zm->zombiesKilled = 7;
  zm->currentWave = 2;
  StorageController::SetSurvivalScore(5000);
  // Stays empty until the end is announced, which lets the test tell "not yet" from a result full
  // of zeros.
  std::optional<SurvivalResult> result;
  ZombieManager::SurvivalFinished().Subscribe([&](const SurvivalResult& r) { result = r; });
  // The local player dies first, which must not end the match while the other one lives.
  mine->playerInfo.hitPoints = 0;
  Frames(60);
  EXPECT_FALSE(result) << "one survivor keeps the match going";
  other->playerInfo.hitPoints = 0;
  Frames(60);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->wavesSurvived, 2);
  EXPECT_EQ(result->zombiesKilled, 7);
  EXPECT_EQ(result->score(), 270);
  EXPECT_FALSE(result->heldOut);
  EXPECT_EQ(window->titleLabel->text, "The zombies got you!");
  EXPECT_TRUE(window->isShown());
  EXPECT_EQ(StorageController::survivalScore(), 5000) << "kept: the old best was higher";
  EXPECT_EQ(window->bestScoreLabel->text, "Best: 5000");
  // Ten more seconds, in which a manager still at work would have had time to send new zombies.
  Frames(600);
  EXPECT_EQ(ZombieManager::Statics().liveZombies, 0) << "no spawning after the end";
}

// A room of short matches plays the whole table in its length; the standard length keeps it.
TEST_F(ZombieArenaTest, AShortRoomFitsTheWaveTableIntoItsLength) {
  // The room's length is shared out over the twelve waves: 60 / 12 is 5 seconds each and 90 / 12
  // is 7.5, while the default length gives the usual 40.
  struct Case {
    double roomLength;
    float waveSeconds;
  } cases[] = {{60, 5}, {90, 7.5f}, {GameConfigData::DEFAULT_LEVEL_DURATION, 40}};
  for (Case c : cases) {
    gc->isJoinedRoom = true;
    // Set before the manager is created, since the table is fitted during its first frames.
    gc->levelDuration = c.roomLength;
    auto* zm = GameObject::Create("ZombieManager")->AddComponent<ZombieManager>();
    Frames(2);
    EXPECT_FLOAT_EQ(zm->waves.front().duration, c.waveSeconds) << c.roomLength;
    EXPECT_FLOAT_EQ(zm->waves.back().duration, c.waveSeconds) << c.roomLength;
    // One manager at a time: each case starts with a fresh one and its unscaled table.
    Device::Current().world().Destroy(zm->gameObject());
    Frames(1);
  }
}

TEST_F(ZombieArenaTest, SurvivorsBackOutOfACrowdButNotFromOneFarOff) {
  struct Case {
    const char* what;
    std::vector<Vector3> zombies;
    Vector3 escape;  // zero: stands its ground
  } cases[] = {
      {"nobody about", {}, {}},
      {"one five metres off", {{0, 0, 5}}, {}},
      {"two in the open", {{4, 0, 3}, {-4, 0, 3}}, {}},
      {"one at its elbow", {{0, 0, 2}}, {0, 0, -1}},
      {"three closing from the north", {{3, 0, 3}, {0, 0, 4}, {-3, 0, 3}}, {0, 0, -1}},
      {"three from the east", {{4, 0, 1}, {5, 0, 0}, {4, 0, -1}}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<GameObject*> made;
    for (Vector3 at : c.zombies) made.push_back(SpawnZombie(at)->gameObject());
    // Only a position is passed in; Escape finds the zombies in the world itself, so the ones from
    // earlier cases have to be gone.
    Vector3 out = BotSurvival::Escape({0, 0, 0});
    if (c.escape.sqrMagnitude() == 0) {
      EXPECT_EQ(out.sqrMagnitude(), 0.0f) << c.what;
    } else {
      // For directions of length one, 0.95 allows about 18 degrees of deviation, so the way out
      // must lead away from the crowd without having to match exactly.
      EXPECT_GT(Vector3::Dot(out, c.escape), 0.95f) << c.what;
      EXPECT_NEAR(out.y, 0.0f, 1e-4f) << c.what;
    }
    for (GameObject* go : made) Device::Current().world().Destroy(go);
    Frames(1);
  }
}

// A computer player in survival: the survivor beside it is no target, the zombie ahead is.
TEST_F(ZombieArenaTest, ComputerPlayersShootZombiesAndNeverTheOtherSurvivors) {
  // Set before the bot starts, because this mode is what makes zombies the targets and other
  // players companions; the test's last line sets it back.
  MatchState::Current().gameType = GameMode::ZombieSurvival;
  StartBot(BotSkill{});
  PlayerWeaponManager* set = PlayerLink::WeaponSet(me);
  if (!set) set = me->gameObject()->AddComponent<PlayerWeaponManager>();
  auto* gun = GameObject::Create("TestGun", me->transform())->AddComponent<BaseWeaponScript>();
  Frames(2);
  set->CurrentWeapon.Reset(gun);
  gun->SetAmmo(1000);
  CharacterMotor* mate = Spawn({1.5f, 0, 8});
  Frames(30);
  EXPECT_NE(brain->state(), BotState::Fight) << "a fellow survivor in plain view";
  // Moves the companion behind the bot, out of its view, so that the zombie is the only thing
  // ahead.
  mate->transform()->SetPosition({-4, 0, -3});
  InvZombie* z = SpawnZombie({1, 0, 14});
  bool firing = false;
  for (int i = 0; i < 4 * 60 && !firing; ++i) {
    device.Tick();
    // Both must hold in the same frame: firing in any other state would not show that the zombie
    // was the target.
    firing = brain->state() == BotState::Fight && brain->controls().firing();
  }
  ASSERT_TRUE(brain->sighting().has_value());
  // A sighting names either a zombie or a player, so the player field has to be empty here.
  EXPECT_EQ(brain->sighting()->zombie, z);
  EXPECT_EQ(brain->sighting()->target, nullptr);
  EXPECT_TRUE(firing);
  z->Damage(z->hp, 0);
  Frames(20);
  EXPECT_NE(brain->state(), BotState::Fight) << "a dead zombie is no target";
  MatchState::Current().gameType = GameMode::PvP;
}

}  // namespace
}  // namespace bf::test
