// The counters, strips and panels of the match screen, read by their names.
#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "match/battle_royale_safe_zone.h"
#include "match/match_seams.h"
#include "match/zombie_manager.h"
#include "platform/pool/object_pool.h"
#include "platform/ui/image.h"
#include "ui/damage_number.h"
#include "ui/game_message_logger.h"
#include "ui/hud_info.h"
#include "ui/menu_texts.h"
#include "ui/respawn_fade_panel.h"

namespace bf::test {
namespace {

TEST(GameWindowClock, FormatsMinutesAndSecondsAndDropsHours) {
  // Hours are cut off: 3725 s is 1 h 2 min 5 s and reads 02:05. Fractions are dropped, not
  // rounded, so 59.9 stays 00:59, and a time below zero reads 00:00.
  struct Case {
    double seconds;
    const char* shown;
  } cases[] = {{3725, "02:05"}, {59, "00:59"},  {59.9, "00:59"},
               {0, "00:00"},    {220, "03:40"}, {-2.5, "00:00"}};
  for (const Case& c : cases) EXPECT_EQ(GameWindow::FormatClock(c.seconds), c.shown) << c.seconds;
}

TEST_F(HudTest, ClockCountsDownFromTheMatchControllersTimeLeft) {
  StartMatch();
  // The fraction leaves room for the frame that follows: even if that frame takes its share off
  // 125.4, the whole seconds stay at 125, which is 2 * 60 + 5.
  gc->TimeUntilTheEndOfLevel = 125.4;
  Frames(1);
  EXPECT_EQ(TextOf(HudNames::CLOCK), "02:05");
  gc->TimeUntilTheEndOfLevel = 59.2;
  Frames(1);
  EXPECT_EQ(TextOf(HudNames::CLOCK), "00:59");
}

TEST_F(HudTest, SandboxClockCountsUpFromTheSceneStart) {
  StartMatch(GameMode::Sandbox);
  EXPECT_EQ(TextOf(HudNames::CLOCK), "00:00");
  // The extra 0.1 s keeps the reading clear of the edge between 00:01 and 00:02.
  Seconds(2.1f);
  EXPECT_EQ(TextOf(HudNames::CLOCK), "00:02");
}

TEST_F(HudTest, ZombieSurvivalHidesTheClock) {
  StartMatch(GameMode::ZombieSurvival);
  EXPECT_FALSE(Shown(HudNames::CLOCK));
}

// In the clock's place: the room's wave, and the time to the next one or to the last one's end.
TEST_F(HudTest, SurvivalWaveBoxShowsTheWaveAndTheTimeLeftInIt) {
  GameObject* go = GameObject::Create("ZombieManager");
  go->SetActive(false);  // the waves are driven here, not by its clock
  auto* zm = go->AddComponent<ZombieManager>();
  // The manager is put in its static by hand before the match starts, and taken out at the end so
  // that the static isn't left pointing at this object.
  ZombieManager::Statics().instance = zm;
  zm->waves = std::vector<Wave>(3);  // 40 s each
  // The survival began 15.2 s ago. The first wave of 40 s has 24.8 s left, shown as 00:24.
  zm->zstarttime = Network::time() - 15.2;
  zm->hasStartTime = true;
  StartMatch(GameMode::ZombieSurvival);
  EXPECT_FALSE(Shown(HudNames::CLOCK_PLATE));
  EXPECT_TRUE(Shown(HudNames::WAVE_PLATE));
  EXPECT_EQ(TextOf(HudNames::WAVE_COUNT), "1");
  EXPECT_EQ(TextOf(HudNames::WAVE_STATE), menu_text::Get("hud_next_wave") + " 00:24");
  // The wave number sent is an index from 0, so 2 reads as wave 3. As no wave follows, the time
  // runs to the end of all three: 3 * 40 - 15.2 = 104.8 s, shown as 01:44.
  zm->WaveChangedR(2);
  Frames(1);
  EXPECT_EQ(TextOf(HudNames::WAVE_COUNT), "3");
  EXPECT_EQ(TextOf(HudNames::WAVE_STATE), menu_text::Get("hud_last_wave") + " 01:44");
  ZombieManager::Statics().instance = nullptr;
}

// A battle royale has no match periods: the clock tells the safe zone's next move.
TEST_F(HudTest, BattleRoyaleClockCountsDownToTheSafeZonesNextMove) {
  // The mode is set ahead of StartMatch because the zone is made first, and it should come up in a
  // battle royale.
  MultiplayerController::gameType() = GameMode::BattleRoyalePvP;
  auto* zone = GameObject::Create("SafeZone")->AddComponent<BattleRoyaleSafeZone>();
  StartMatch(GameMode::BattleRoyalePvP);
  float period = zone->period();
  EXPECT_EQ(TextOf(HudNames::CLOCK), GameWindow::FormatClock(period));  // the whole battle, before the drop
  // Starting takes both the flag and the event. Until then the clock shows the whole period, and
  // afterwards only the GATHER share of it.
  gc->battleRoyaleStarted = true;
  GameController::BattleRoyaleStarted().Invoke();
  Frames(1);
  EXPECT_TRUE(zone->started());
  EXPECT_EQ(TextOf(HudNames::CLOCK), GameWindow::FormatClock(period * BattleRoyaleSafeZone::GATHER));
}

// Everyone present counts once, from the waiting area on: arrivals and departures too.
TEST_F(HudTest, AliveCountFollowsArrivalsAndDepartures) {
  StartMatch(GameMode::BattleRoyalePvP);
  EXPECT_TRUE(Shown(HudNames::ALIVE_COUNT));
  EXPECT_EQ(TextOf(HudNames::ALIVE_COUNT), "1");
  CharacterMotor* other = SpawnCharacter({4, 0, 6});
  Frames(2);
  EXPECT_EQ(TextOf(HudNames::ALIVE_COUNT), "2");
  // Nobody is killed here: the object simply goes, as when a player leaves, and the count has to
  // follow that too.
  device.world().Destroy(other->gameObject());
  Frames(2);
  EXPECT_EQ(TextOf(HudNames::ALIVE_COUNT), "1");
}

TEST_F(HudTest, GrenadeCountersShowOnlyWhatThePlayerCarries) {
  StartMatch();
  // The counts come in the order grenades, smokes, molotovs. A zero hides its counter, and the
  // change shows within the call, without a frame.
  window->SetGrenades(0, 2, 0);
  EXPECT_FALSE(Shown(HudNames::GRENADES));
  EXPECT_TRUE(Shown(HudNames::SMOKES));
  EXPECT_EQ(TextOf(HudNames::SMOKES), "2");
  EXPECT_FALSE(Shown(HudNames::MOLOTOVS));
  // Counters hidden by the first call must come back, and the smokes shown by it must go.
  window->SetGrenades(3, 0, 1);
  EXPECT_TRUE(Shown(HudNames::GRENADES));
  EXPECT_FALSE(Shown(HudNames::SMOKES));
  EXPECT_EQ(TextOf(HudNames::MOLOTOVS), "1");
}

TEST_F(HudTest, ChatSlotsShowTheLinesAndHideEmptyAndUnusedSlots) {
  StartMatch();
  // A line keeps the slot of its index. The empty one in the middle leaves a gap, and the third
  // line does not move up into slot 1.
  window->SetChatText({"alpha: hi", "", "bravo: go"});
  auto slot = [](int i) { return std::string(HudNames::CHAT_LINE) + std::to_string(i); };
  EXPECT_TRUE(Shown(slot(0)));
  EXPECT_FALSE(Shown(slot(1)));  // an empty line hides its slot
  EXPECT_TRUE(Shown(slot(2)));
  EXPECT_FALSE(Shown(slot(3)));
  EXPECT_EQ(window->chatLines[2]->text, "bravo: go");
  // A shorter list must also clear the slots it no longer reaches, text included, or old lines
  // would remain in them.
  window->SetChatText({"only"});
  EXPECT_TRUE(Shown(slot(0)));
  EXPECT_FALSE(Shown(slot(2)));
  EXPECT_EQ(window->chatLines[2]->text, "");
}

TEST_F(HudTest, MessageStripStaysThreeSecondsAfterItsLatestPosting) {
  StartMatch();
  CharacterSeams::LogMessage("Fuel have ended!");
  GameMessageLogger* log = GameMessageLogger::instance();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->text(), "Fuel have ended!");
  Seconds(2.0f);
  // Posted at 2.0 s, so this message runs to 5.0 s. The first one's three seconds end at 3.0 s and
  // must not take the strip away: it still reads at 4.5 s and is empty at 5.1 s.
  CharacterSeams::LogMessage("Flag captured! +1 score");
  Seconds(2.5f);  // 4.5 s after the first
  EXPECT_EQ(log->text(), "Flag captured! +1 score");
  Seconds(0.6f);
  EXPECT_EQ(log->text(), "");
}

TEST_F(HudTest, DamageNumbersAppearAtTheHitPointThenRiseFadeAndReturnToThePool) {
  StartMatch();
  EXPECT_EQ(WeaponsSeams::Current().damageNumbers, HUDManager::instance());
  // The pool is filled when the match starts, so that the first hits find their numbers ready.
  EXPECT_GE(ObjectPool::CountWaiting(DamageNumber::TEMPLATE), HUDManager::DAMAGE_POOL_SIZE);
  Vector3 hit{1, 1.5f, 8};
  Vector3 screen = cam->WorldToScreenPoint(hit);
  HUDManager::instance()->ShowTextDamage(12.5f, hit);
  ASSERT_EQ(ObjectPool::CountSpawned(DamageNumber::TEMPLATE), 1);
  DamageNumber* n = nullptr;
  // Numbers waiting in the pool are the same type, so the one in use is told apart by being
  // active.
  for (DamageNumber* d : device.world().FindObjectsOfType<DamageNumber>())
    if (d->gameObject()->activeInHierarchy()) n = d;
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->label->text, "12.5");
  Canvas::ForceUpdateCanvases();
  Vector2 at = n->GetComponent<RectTransform>()->screenCenter();
  EXPECT_NEAR(at.x, screen.x, 1.0f);
  EXPECT_NEAR(at.y, screen.y, 1.0f);
  // Partway through its life the number has grown past 1.1, begun to fade and climbed more than 10
  // pixels above the hit point.
  Seconds(0.2f);
  EXPECT_GT(n->transform()->localScale().x, 1.1f);
  EXPECT_LT(n->label->color.a, 0.9f);
  Canvas::ForceUpdateCanvases();
  EXPECT_GT(n->GetComponent<RectTransform>()->screenCenter().y, screen.y + 10);
  // At 0.5 s in all it is back in the pool, so none counts as spawned.
  Seconds(0.3f);
  EXPECT_EQ(ObjectPool::CountSpawned(DamageNumber::TEMPLATE), 0);
  // Whole amounts drop the decimal part, while 12.5 above keeps it.
  EXPECT_EQ(DamageNumber::Format(25.0f), "25");
}

TEST_F(HudTest, KillAssistAndRevengeNoticesFollowTheMatchEvents) {
  StartMatch();
  struct Case {
    // A reference, because the screen listens to the controller's own event: invoking a copy would
    // not be the same event.
    Event<>& event;
    const char* notice;
  } cases[] = {{GameController::PlayerMakeKill(), HudNames::KILL},
               {GameController::PlayerMakeKillAssist(), HudNames::KILL_ASSIST},
               {GameController::PlayerMakeRevenge(), HudNames::REVENGE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    EXPECT_FALSE(Shown(c.notice));
    c.event.Invoke();
    EXPECT_TRUE(Shown(c.notice));
    // The notice is still up at 1.0 s and gone by 1.4 s. Waiting for that also lets the next case
    // start with a clear screen.
    Seconds(1.0f);
    EXPECT_TRUE(Shown(c.notice));
    Seconds(0.4f);
    EXPECT_FALSE(Shown(c.notice));
  }
}

TEST_F(HudTest, OwnHealthLineFollowsTheHitPointsWithinItsFrame) {
  StartMatch();
  auto* line = ui::Find<RectTransform>(HudNames::HEALTH_LINE);
  auto* back = ui::Find<RectTransform>(HudNames::HEALTH);
  ASSERT_TRUE(line && back);
  EXPECT_FLOAT_EQ(line->sizeDelta.x, back->sizeDelta.x);  // drawn full once our character exists
  // Shares are of 100 points. Below zero both the line and the label stop at 0. Above 100 the line
  // stops at its full width, but the label still tells the real number, 130.
  struct Case {
    float hp, share;
    const char* label;
  } cases[] = {{50, 0.5f, "50"}, {0, 0, "0"}, {-20, 0, "0"}, {130, 1, "130"}};
  for (const Case& c : cases) {
    CharacterSeams::Current().window->UpdateHP(c.hp);
    EXPECT_FLOAT_EQ(line->sizeDelta.x, back->sizeDelta.x * c.share) << c.hp;
    EXPECT_EQ(TextOf(HudNames::HEALTH_LABEL), c.label);
  }
}

TEST_F(HudTest, RespawnWhiteOutFadesInHoldsAndGoes) {
  StartMatch();
  window->ShowRespawnWhiteScreen(true);
  EXPECT_TRUE(Shown(HudNames::RESPAWN));
  auto* fade = window->respawnPanel->fadeImg.get();
  // The checks fall at about 0.62, 1.12, 1.32 and 1.52 s: risen to an alpha of 0.75, still shown,
  // on the way out, gone.
  Seconds(0.62f);
  EXPECT_NEAR(fade->color.a, 0.75f, 0.02f);
  Seconds(0.5f);
  EXPECT_TRUE(Shown(HudNames::RESPAWN));
  Seconds(0.2f);  // 1.3 s: fading out
  EXPECT_LT(fade->color.a, 0.7f);
  Seconds(0.2f);
  EXPECT_FALSE(Shown(HudNames::RESPAWN));
}

TEST_F(HudTest, FragAndTeamCountersChangeTheFrameTheScoresDo) {
  CharacterMotor* ours = StartMatch();
  // The count is written straight to our character with no refresh call, so the screen has to pick
  // it up by itself in the next frame.
  ours->fragsCount = 3;
  Frames(1);
  EXPECT_EQ(TextOf(HudNames::FRAGS_COUNT), "3");
  EXPECT_TRUE(Shown(HudNames::FRAGS_COUNT));
  EXPECT_FALSE(Shown(HudNames::TEAM_A_COUNT));
}

TEST_F(HudTest, TeamFightShowsBothTeamScores) {
  StartMatch(GameMode::TeamFight);
  gc->teamScores = {20, 13};
  // The explicit refresh shows the scores at once. The later change to 30 has no such call and
  // must arrive with the next frame.
  window->RefreshTeamScores();
  EXPECT_TRUE(Shown(HudNames::TEAM_A_COUNT));
  EXPECT_EQ(TextOf(HudNames::TEAM_A_COUNT), "20");
  EXPECT_EQ(TextOf(HudNames::TEAM_B_COUNT), "13");
  gc->teamScores = {30, 13};
  Frames(1);
  EXPECT_EQ(TextOf(HudNames::TEAM_A_COUNT), "30");
  EXPECT_FALSE(Shown(HudNames::FRAGS_COUNT));
}

TEST_F(HudTest, EachVehicleShowsItsControlPanelAndOnFootRestoresTheOnFootOne) {
  StartMatch();
  // Types 0 and 1 share the car panel. Type 7 matches no panel, yet it must still put the on-foot
  // controls away.
  struct Case {
    int type;
    const char* panel;  // null: none
  } cases[] = {{0, HudNames::CAR_PANEL},   {1, HudNames::CAR_PANEL},   {2, HudNames::HELI_PANEL},
               {3, HudNames::PLANE_PANEL}, {4, HudNames::HORSE_PANEL}, {7, nullptr}};
  const char* panels[] = {HudNames::CAR_PANEL, HudNames::HELI_PANEL, HudNames::PLANE_PANEL,
                          HudNames::HORSE_PANEL};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    window->OnEnterVehicleMode(c.type);
    // All panels are checked, so one left over from another vehicle fails too. The null test comes
    // first because a std::string must not be built from a null pointer.
    for (const char* p : panels) EXPECT_EQ(Shown(p), c.panel && std::string(p) == c.panel) << p;
    EXPECT_FALSE(Shown(HudNames::PLAYER_PANEL));
    EXPECT_FALSE(Shown(HudNames::AMMO));
    // Going back on foot between cases gives each vehicle the same starting screen.
    window->OnEnterPlayerMode();
    for (const char* p : panels) EXPECT_FALSE(Shown(p)) << p;
    EXPECT_TRUE(Shown(HudNames::PLAYER_PANEL));
    EXPECT_TRUE(Shown(HudNames::CROSSHAIR));
  }
}

TEST_F(HudTest, WindowServesTheCamerasAimAndTheWeaponsCrosshairAndPause) {
  StartMatch();
  EXPECT_EQ(CameraInputSeams::Current().gameWindow, window);
  EXPECT_EQ(WeaponsSeams::Current().gameWindow, window);
  // With no target set, the aim is the middle of the 1280 by 720 screen.
  Vector2 aim = CameraInputSeams::AimScreenPosition();
  EXPECT_NEAR(aim.x, 640, 1);
  EXPECT_NEAR(aim.y, 360, 1);
  window->ShowCrosshair(false);
  EXPECT_FALSE(Shown(HudNames::CROSSHAIR));
  ui::TapObject(device, device.world().Find(HudNames::PAUSE_BUTTON));
  EXPECT_TRUE(Shown(HudNames::PAUSE_PANEL));
  ui::TapObject(device, device.world().Find(HudNames::RESUME_BUTTON));
  EXPECT_FALSE(Shown(HudNames::PAUSE_PANEL));
}

TEST(HudInfoBar, ColourFollowsTheArmourLeft) {
  struct Case {
    float hp;
    Color color;
  } cases[] = {{24, HUDInfo::LOW},
               {25, HUDInfo::MIDDLE},
               {49, HUDInfo::MIDDLE},
               {50, HUDInfo::HIGH},
               {100, HUDInfo::HIGH}};
  for (const Case& c : cases) {
    // ColorFor takes a share from 0 to 1. 25 and 50 become 0.25 and 0.5, which a float holds
    // exactly, so these cases show that each limit belongs to the higher band.
    Color got = HUDInfo::ColorFor(c.hp / 100.0f);
    EXPECT_EQ(got.r, c.color.r) << c.hp;
    EXPECT_EQ(got.g, c.color.g) << c.hp;
  }
}

}  // namespace
}  // namespace bf::test
