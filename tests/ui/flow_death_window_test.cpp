// The death window and the killer camera: who killed us, the 3 s countdown before the
// continue button, the respawn it gives, no continue in the battle royale, the match end
// closing the window; and the killer camera's pull-back and follow.
#include "camera_input/car_or_player_switcher.h"
#include "camera_input/fps_camera.h"
#include "camera_input/killer_camera.h"
#include "character/player_health.h"
#include "match/arena_script.h"
#include "platform/render/camera.h"
#include "ui/flow_fixture.h"
#include "ui/menu_texts.h"
#include "ui/my_killer_window.h"

namespace bf::test {
namespace {

class DeathWindowTest : public FlowTest {
 protected:
  // This lookup and the next give null on a device without a main camera, so use their result only
  // once a match has set one up.
  KillerCamera* Killer(Device& d) {
    return sim.On(d, [] { return Camera::main() ? Camera::main()->GetComponent<KillerCamera>() : nullptr; });
  }
  FPSCamera* Fps(Device& d) {
    return sim.On(d, [] { return Camera::main() ? Camera::main()->GetComponent<FPSCamera>() : nullptr; });
  }
  bool ContinueShown(Device& d) { return Shown(d, MatchPanelNames::CONTINUE); }
};

TEST_F(DeathWindowTest, TheContinueButtonComesAfterThreeSecondsAndRespawnsUs) {
  Device& a = Player("alpha", GameMode::PvP);
  Device& b = Player("bravo", GameMode::PvP);
  ASSERT_TRUE(Enter(a, true));
  ASSERT_TRUE(Enter(b, false));
  ASSERT_TRUE(AllSeeAll({&a, &b}));
  sim.Run(FPS);
  Kill(a, b);
  // The hit is dealt on alpha's device, so bravo's own character dies some frames later.
  ASSERT_TRUE(sim.RunUntil([&] { return Ours(b)->health()->isDead(); }, FPS));
  EXPECT_TRUE(Shown(b, "KillerWindow"));
  EXPECT_FALSE(Shown(b, "MainUI"));
  EXPECT_EQ(TextOf(b, MatchPanelNames::KILLER_NAME), "alpha");
  EXPECT_FALSE(ContinueShown(b));
  EXPECT_TRUE(Shown(b, MatchPanelNames::COUNTER));
  // The killer camera is in charge, looking at alpha's character.
  ASSERT_NE(Killer(b), nullptr);
  EXPECT_TRUE(Killer(b)->enabled());
  EXPECT_FALSE(Fps(b)->enabled());
  // The target is bravo's local copy of alpha, not the object on alpha's device; the transforms
  // are compared by pointer.
  EXPECT_EQ(sim.On(b, [&] { return Killer(b)->target(); }), CharacterOf(b, a)->transform());
  EXPECT_FALSE(Shown(a, "KillerWindow"));  // only the victim sees it

  // At 60 frames a second the button checks fall at about 2.8 s (60 + 108 frames) and 3.1 s (18
  // more), on both sides of the 3 s limit.
  sim.Run(FPS);
  EXPECT_EQ(TextOf(b, MatchPanelNames::COUNTER).size(), 3u);  // "2.0"-style, one decimal
  sim.Run(static_cast<int>(1.8f * FPS));
  EXPECT_FALSE(ContinueShown(b));
  sim.Run(static_cast<int>(0.3f * FPS));
  EXPECT_TRUE(ContinueShown(b));
  EXPECT_FALSE(Shown(b, MatchPanelNames::COUNTER));

  Tap(b, MatchPanelNames::CONTINUE);
  // The first-person view rides on the body, which shows again once the respawn is heard.
  sim.Run(5);
  EXPECT_FALSE(Shown(b, "KillerWindow"));
  EXPECT_TRUE(Shown(b, "MainUI"));
  EXPECT_FALSE(Killer(b)->enabled());
  EXPECT_TRUE(Fps(b)->enabled());
  float full = static_cast<float>(Ours(b)->playerInfo.max_hp);
  // Checked on alpha's device, so the respawn has to travel over the network before the health is
  // full there.
  EXPECT_TRUE(sim.RunUntil([&] { return CharacterOf(a, b)->HP() == full; }, 2 * FPS));
}

TEST_F(DeathWindowTest, TheBattleRoyaleHasNoContinue) {
  Device& a = Player("alpha", GameMode::BattleRoyalePvP);
  Device& b = Player("bravo", GameMode::BattleRoyalePvP);
  Device& c = Player("charlie", GameMode::BattleRoyalePvP);
  ASSERT_TRUE(Enter(a, true));
  ASSERT_TRUE(Enter(b, false));
  ASSERT_TRUE(Enter(c, false));
  ASSERT_TRUE(AllSeeAll({&a, &b, &c}));
  Kill(a, b);
  ASSERT_TRUE(sim.RunUntil([&] { return Ours(b)->health()->isDead(); }, FPS));
  EXPECT_TRUE(Shown(b, "KillerWindow"));
  // Twice the 3 s after which the PvP mode offers the button.
  sim.Run(6 * FPS);
  EXPECT_FALSE(ContinueShown(b));
  EXPECT_FALSE(Ours(b)->IsAlive());
}

TEST_F(DeathWindowTest, TheMatchEndClosesTheWindowAndBringsUsBack) {
  // A 12 s level instead of the fixture's 220 s keeps the wait for the end short.
  Device& a = Player("alpha", GameMode::PvP, 12.0);
  Device& b = Player("bravo", GameMode::PvP, 12.0);
  ASSERT_TRUE(Enter(a, true));
  ASSERT_TRUE(Enter(b, false));
  ASSERT_TRUE(AllSeeAll({&a, &b}));
  ASSERT_GT(GC(b)->TimeUntilTheEndOfLevel, 2.0);
  // The kill comes with less than 2 s left, so the match ends before the 3 s countdown could offer
  // the button; the return to life owes nothing to a tap.
  sim.RunUntil([&] { return GC(b)->TimeUntilTheEndOfLevel < 2.0; }, 15 * FPS);
  Kill(a, b);
  ASSERT_TRUE(sim.RunUntil([&] { return Shown(b, "KillerWindow"); }, FPS));
  ASSERT_TRUE(RunToMatchEnd(b, 5));
  EXPECT_FALSE(Shown(b, "KillerWindow"));
  EXPECT_FALSE(Killer(b)->enabled());
  ASSERT_TRUE(sim.RunUntil([&] { return Ours(b)->IsAlive(); }, 2 * FPS));
}

TEST_F(DeathWindowTest, TheKillerCameraPullsBackThenFollowsTheKillerOrStaysWithoutOne) {
  Device& a = Player("alpha", GameMode::PvP);
  ASSERT_TRUE(Enter(a, true));
  sim.Run(10);
  struct Case {
    // False targets a separate killer object; true targets our own character, which the camera
    // must not follow.
    bool ownTarget;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    sim.On(a, [&] {
      GameObject* killer = GameObject::Create("Killer");
      killer->transform()->SetPosition({10, 0, 20});
      Transform* target = c.ownTarget ? Ours(a)->transform() : killer->transform();
      Camera* main = Camera::main();
      // Detached from its parent and set at (0, 2, 0) with no rotation, the camera looks along +z,
      // so pulling back means negative z: the expected position is z = -PULL_BACK and y = 2 +
      // PULL_UP.
      main->transform()->SetParent(nullptr, true);
      main->transform()->SetPositionAndRotation({0, 2, 0}, Quaternion::identity());
      killer_view::ActivateKillercamera(target);
    });
    EXPECT_TRUE(Killer(a)->lookingFX);
    EXPECT_FALSE(Fps(a)->enabled());
    sim.Run(static_cast<int>(0.45f * FPS));
    Vector3 pulled = sim.On(a, [] { return Camera::main()->transform()->position(); });
    EXPECT_NEAR(pulled.z, -KillerCamera::PULL_BACK, 0.01f);
    EXPECT_NEAR(pulled.y, 2 + KillerCamera::PULL_UP, 0.01f);
    sim.Run(static_cast<int>(0.5f * FPS));
    Vector3 now = sim.On(a, [] { return Camera::main()->transform()->position(); });
    // With our own character as target the camera stays where the pull-back ended and lookingFX
    // stays set; otherwise it settles at a fixed offset from the killer at (10, 0, 20).
    if (c.ownTarget) {
      EXPECT_TRUE(Killer(a)->lookingFX);
      EXPECT_NEAR(Vector3::Distance(now, pulled), 0.0f, 0.01f);
    } else {
      EXPECT_FALSE(Killer(a)->lookingFX);
      EXPECT_NEAR(
          Vector3::Distance(now, Vector3{10 - KillerCamera::FOLLOW_SIDE, KillerCamera::FOLLOW_UP, 20}), 0.0f,
          0.01f);
    }
    // Gives the view back to the first-person camera, so the second case starts with the killer
    // camera off again.
    sim.On(a, [] { killer_view::DisableKillerCamera(false); });
    EXPECT_FALSE(Killer(a)->enabled());
    EXPECT_TRUE(Fps(a)->enabled());
  }
}

}  // namespace
}  // namespace bf::test

namespace bf::test {
namespace {

TEST_F(DeathWindowTest, FallingOffTheMapSaysSoInsteadOfAnEmptyKiller) {
  Device& a = Player("alpha", GameMode::PvP);
  ASSERT_TRUE(Enter(a, true));
  sim.Run(10);
  sim.On(a, [&] {
    ArenaScript* arena = ArenaScript::instance();
    ASSERT_NE(arena, nullptr);
    // The body is placed 20 units under this limit, so the death comes from the fall with no
    // attacker involved.
    arena->fallLimitY = -20.0f;
    Ours(a)->transform()->SetPosition({0, -40, 0});
  });
  ASSERT_TRUE(sim.RunUntil([&] { return Ours(a)->health()->isDead(); }, FPS));
  EXPECT_TRUE(Shown(a, "KillerWindow"));
  // The expected text is looked up on the device rather than written out, so the check holds for
  // whatever wording the table gives.
  EXPECT_EQ(TextOf(a, MatchPanelNames::KILLED_BY),
            sim.On(a, [] { return menu_text::Get(MyKillerWindow::FELL_TEXT); }));
  EXPECT_FALSE(Shown(a, MatchPanelNames::KILLER_NAME));
}

}  // namespace
}  // namespace bf::test
