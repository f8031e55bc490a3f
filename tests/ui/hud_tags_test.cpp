// Name tags over the other characters and vehicles, and the hit-direction markers.
#include <gtest/gtest.h>

#include <cmath>

#include "data/data_model.h"
#include "hud_fixture.h"
#include "platform/ui/image.h"
#include "ui/damage_fx_widget.h"
#include "ui/hud_seams.h"
#include "ui/hud_style.h"
#include "ui/player_ui_hud.h"
#include "ui/tag_spread.h"

namespace bf::test {
namespace {

// A vehicle with a tag pivot and maybe a driver.
class FakeVehicle : public Component, public IHudVehicle {
 public:
  // The tag is filed under this id, so FindHud(car->id) finds the same tag that
  // CreateCarTeamIndicator made for the car.
  int ViewId() const override { return id; }
  // The vehicle's own transform serves as the pivot. The interface wants a mutable Transform from
  // a const method, hence the cast.
  Transform* hudPivot() const override { return const_cast<FakeVehicle*>(this)->transform(); }
  CharacterMotor* myDriver() const override { return driver; }
  int id = 900;
  CharacterMotor* driver = nullptr;
};

class HudTagsTest : public HudTest {
 protected:
  // Tags are keyed by view id. The result is null when the manager holds no tag for the character,
  // so assert on it before reading its parts.
  PlayerUIHUD* TagOf(CharacterMotor* p) { return HUDManager::instance()->FindHud(p->ViewId()); }
  // Another player's character. Its own device marks the players it sees; here its update
  // stays off so that only our character's sight counts.
  CharacterMotor* SpawnOther(Vector3 feet, float yaw = 180) {
    CharacterMotor* other = SpawnCharacter(feet, yaw);
    other->isPaused = true;
    return other;
  }
  // False covers both a missing tag and a hidden one. Where the difference matters, check TagOf as
  // well. Activity is read through the hierarchy, so a tag under a switched-off parent counts as
  // hidden too.
  bool TagShown(CharacterMotor* p) {
    PlayerUIHUD* tag = TagOf(p);
    return tag && tag->gameObject()->activeInHierarchy();
  }
};

TEST_F(HudTagsTest, AnotherPlayersTagShowsOnlyShortlyAfterLineOfSight) {
  CharacterMotor* ours = StartMatch();
  CharacterMotor* other = SpawnOther({0, 0, 12});
  other->playerInfo.name = "bravo";
  Frames(5);
  ASSERT_NE(TagOf(other), nullptr);
  ASSERT_NE(TagOf(ours), nullptr);  // our own gets a tag too, never shown
  EXPECT_TRUE(TagShown(other));
  EXPECT_FALSE(TagShown(ours));
  EXPECT_EQ(TagOf(other)->playerName->text, "bravo");
  // Placed where the tag pivot is seen.
  Canvas::ForceUpdateCanvases();
  // The expected spot is projected from the pivot itself, with the character's own position as the
  // fallback. Across, the tag's middle is compared. Up and down, its r.y edge is, because the tag
  // stands on the pivot instead of being centred over it.
  Vector3 pivot =
      cam->WorldToScreenPoint(other->hudPivot ? other->hudPivot->position() : other->transform()->position());
  Rect r = TagOf(other)->rectTransform->screenRect();
  EXPECT_NEAR(r.center().x, pivot.x, 2.0f);
  EXPECT_NEAR(r.y, pivot.y, 2.0f);

  // The wall stands at z 6, halfway to the character at z 12, and cuts the line of sight. The
  // single frame after it is when that is first noticed, and the tag then lives on what remains of
  // its 0.13 s.
  Box("Wall", {0, 1.5f, 6}, {6, 4, 0.5f});
  Frames(1);
  Seconds(0.08f);
  EXPECT_TRUE(TagShown(other)) << "still within 0.13 s of the last sighting";
  // Together with the 0.08 s before, this makes at least 0.18 s without a sighting, which is past
  // the 0.13 s limit.
  Seconds(0.1f);
  EXPECT_FALSE(TagShown(other));
}

TEST_F(HudTagsTest, DeadPlayersHaveNoTagAndTheHealthLineSlidesWithHitPoints) {
  StartMatch();
  CharacterMotor* other = SpawnOther({2, 0, 12});
  Frames(5);
  PlayerUIHUD* tag = TagOf(other);
  ASSERT_NE(tag, nullptr);
  other->playerInfo.hitPoints = 25;
  Frames(1);
  RectTransform* bar = tag->hpLine->rectTransform();
  EXPECT_FLOAT_EQ(bar->anchoredPosition.x, -0.75f * bar->sizeDelta.x);
  // The character still stands in plain sight here, so the lost hit points alone must take the tag
  // away.
  other->playerInfo.hitPoints = 0;
  Frames(1);
  EXPECT_FALSE(TagShown(other));
}

TEST_F(HudTagsTest, TagsGoWithTheirPlayerAndLeaveTheScreenBehindTheCamera) {
  StartMatch();
  CharacterMotor* other = SpawnOther({0, 0, 12});
  CharacterMotor* behind = SpawnOther({0, 0, -20}, 0);
  Frames(5);
  ASSERT_TRUE(TagOf(behind));
  // The tag exists but is parked. A point behind the camera projects to a mirrored spot on the
  // screen, so using that projection would draw the tag over empty ground ahead.
  EXPECT_EQ(TagOf(behind)->rectTransform->anchoredPosition, HUDManager::OFF_SCREEN);
  size_t before = HUDManager::instance()->huds.size();
  // A disconnect drops the tag within the call, with no frame in between. The other character is
  // destroyed without that event, and its tag has two frames to go.
  gc->OnOtherPlayerDisconnected(other);
  EXPECT_EQ(TagOf(other), nullptr);
  device.world().Destroy(behind->gameObject());
  Frames(2);
  // Both ways of leaving are counted here: one tag went by the disconnect and one by the destroyed
  // object.
  EXPECT_EQ(HUDManager::instance()->huds.size(), before - 2);
}

TEST_F(HudTagsTest, TeamMatesAreMarkedThroughWallsInTheAlliedColour) {
  CharacterMotor* ours = StartMatch(GameMode::TeamFight);
  ours->myTeam = TeamID::TeamA;
  CharacterMotor* mate = SpawnOther({-2, 0, 12});
  CharacterMotor* enemy = SpawnOther({2, 0, 12});
  mate->myTeam = TeamID::TeamA;
  enemy->myTeam = TeamID::TeamB;
  // The wall is wide enough to stand between our character and both others at x -2 and 2, so the
  // team is the only thing that can tell their tags apart.
  Box("Wall", {0, 1.5f, 6}, {10, 4, 0.5f});
  Frames(6);
  EXPECT_TRUE(TagShown(mate));
  EXPECT_FALSE(TagShown(enemy));
  // A hidden tag is still kept up to date: the enemy's name has its team's colour although the
  // wall hides it.
  EXPECT_EQ(TagOf(enemy)->playerName->color, gc->GetTeamColor(TeamID::TeamB));
}

TEST_F(HudTagsTest, AVehicleWithoutADriverIsTaggedAsLolCarUntilItsDriverLeaves) {
  StartMatch();
  GameObject* carGo = GameObject::Create("Car");
  carGo->transform()->SetPosition({3, 1, 10});
  auto* car = carGo->AddComponent<FakeVehicle>();
  HUDManager::instance()->CreateCarTeamIndicator(*car);
  Frames(5);
  PlayerUIHUD* tag = HUDManager::instance()->FindHud(car->id);
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->playerName->text, HUDManager::NO_DRIVER_NAME);
  EXPECT_EQ(tag->playerName->color, gc->GetTeamColor(TeamID::TeamB));
  EXPECT_TRUE(tag->gameObject()->activeInHierarchy());
  // Without a driver there are no hit points to draw, so the health line is off while the tag
  // itself shows.
  EXPECT_FALSE(tag->hpLine->gameObject()->activeInHierarchy());
  // Asking twice for the same car must not leave a second tag behind: the one removal below has to
  // be enough for FindHud to return null.
  HUDManager::instance()->CreateCarTeamIndicator(*car);
  Frames(5);
  HUDManager::instance()->RemoveCarTeamIndicator(*car);
  EXPECT_EQ(HUDManager::instance()->FindHud(car->id), nullptr);
}

TEST_F(HudTagsTest, HitMarkersPointAtTheAttackerAsTheCharacterTurnsAndKeepFiveAtMost) {
  CharacterMotor* ours = StartMatch();
  CharacterMotor* attacker = SpawnOther({0, 0, 15});
  Frames(2);
  auto* fx = ui::Find<DamageFXWidget>(HudNames::DAMAGE_FX);
  ASSERT_NE(fx, nullptr);
  // The marker's screen direction: from the middle of the screen to its arrow.
  auto markerDirection = [&] {
    Canvas::ForceUpdateCanvases();
    // The newest marker is at the back of the list. Its arrow is a child placed away from the
    // marker's pivot, so the line from the screen's middle (640, 360 on a 1280 by 720 screen) to
    // the arrow gives the direction.
    GameObject* marker = fx->FXList.back().go.get();
    Vector2 arrow = ui::ScreenCenter(marker->transform()->Find(DamageFXWidget::FX_IMAGE)->gameObject());
    return (arrow - Vector2{640, 360}).normalized();
  };
  // The event is raised by hand with the attacker's view id. The marker is added during the call,
  // but it is read only after a frame has aimed it.
  ours->DamagedBySomeone.Invoke(ours, attacker->ViewId());
  ASSERT_EQ(fx->FXList.size(), 1u);
  Frames(1);
  Vector2 d = markerDirection();
  EXPECT_GT(d.y, 0.95f) << d.x << " " << d.y;                   // ahead: up
  ours->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // turned right: the attacker is on the left
  // The same marker is read again without a new hit, so it must follow the turn: from about (0, 1)
  // to about (-1, 0).
  Frames(1);
  d = markerDirection();
  EXPECT_LT(d.x, -0.95f) << d.x << " " << d.y;

  // With the first marker still up, five more hits would make six. The list stops at five.
  for (int i = 0; i < 5; ++i) ours->DamagedBySomeone.Invoke(ours, attacker->ViewId());
  EXPECT_EQ(fx->FXList.size(), 5u);
  Seconds(2.1f);
  Frames(1);
  EXPECT_TRUE(fx->FXList.empty());

  ours->DamagedBySomeone.Invoke(ours, 0);  // nobody to point at: the edges flash
  EXPECT_TRUE(Shown(HudNames::DAMAGE_FLASH));
  Seconds(0.7f);
  EXPECT_FALSE(Shown(HudNames::DAMAGE_FLASH));
}

}  // namespace
}  // namespace bf::test

namespace bf::test {
namespace {

TEST(TagSpread, ACrowdOfTagsEndsWithNoTwoOverlappingAndTheNearestInPlace) {
  std::vector<TagBox> tags;
  // Each i gives its own mix of i % 3 and i % 4, so no two tags share a spot. The steps of 30 and
  // 6 are small against the 180 by 52 boxes, and the tags overlap heavily.
  for (int i = 0; i < 12; ++i)  // a huddle of characters, tags almost on top of each other
    tags.push_back({{600.0f + (i % 3) * 30.0f, 300.0f + (i % 4) * 6.0f}, {180, 52}, 30.0f - i});
  tags.push_back({{200, 40}, {180, 52}, 5.0f});    // low on the screen, under the HUD's floor
  tags.push_back({{900, 700}, {180, 52}, 50.0f});  // high, under the counters
  // Copied first because SpreadTags moves the boxes in place. Tag 11 has the smallest distance of
  // the huddle, 30 - 11 = 19, and starts at (660, 318). Tag 12 is nearer still at 5, but stands
  // well clear on the left.
  const Vector2 nearest = tags[11].bottom;
  SpreadTags(tags, 150.0f, 600.0f);
  for (size_t a = 0; a < tags.size(); ++a)
    for (size_t b = a + 1; b < tags.size(); ++b)
      EXPECT_FALSE(TagsOverlap(tags[a], tags[b])) << a << " and " << b;
  EXPECT_EQ(tags[11].bottom, nearest) << "the nearest character's tag keeps its place";
  EXPECT_FLOAT_EQ(tags[12].bottom.y, 150.0f);
  // The upper limit holds for the top of a tag, so its bottom goes no higher than 600 - 52 = 548.
  // The lower limit holds for the bottom, which rises from 40 to 150.
  EXPECT_FLOAT_EQ(tags[13].bottom.y, 600.0f - 52.0f);
}

TEST_F(HudTagsTest, EnemyHealthReadsRedAndFarTagsFade) {
  CharacterMotor* ours = StartMatch(GameMode::TeamFight);
  ours->myTeam = TeamID::TeamA;
  CharacterMotor* mate = SpawnOther({-1, 0, 10});
  CharacterMotor* enemy = SpawnOther({1, 0, 10});
  CharacterMotor* far = SpawnOther({0, 0, 80});
  mate->myTeam = TeamID::TeamA;
  enemy->myTeam = far->myTeam = TeamID::TeamB;
  Frames(6);
  ASSERT_TRUE(TagOf(mate) && TagOf(enemy) && TagOf(far));
  EXPECT_EQ(TagOf(enemy)->hpLine->color, hud_style::ENEMY_BAR);
  EXPECT_EQ(TagOf(mate)->hpLine->color, hud_style::HEALTH);
  // Fading is read from the alpha of the name's colour: full at about 10 units, under a half at
  // 80. A faded tag therefore still exists and keeps its team's colour.
  EXPECT_FLOAT_EQ(TagOf(enemy)->playerName->color.a, 1.0f);
  EXPECT_LT(TagOf(far)->playerName->color.a, 0.5f);
}

}  // namespace
}  // namespace bf::test
