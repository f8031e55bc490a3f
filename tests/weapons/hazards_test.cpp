/*
 * Sets off map hazards in a simulated world and checks who gets hurt, when, and what is left
 * afterwards, then does the same for the generator that drops bonuses and loot. Objects are
 * created between BeginBuild and EndBuild, by template name or by hand, so their values are in
 * place before the first frame. A test then deals damage or moves a target, advances the clock
 * with Frames or Seconds, and reads the hits gathered by HitRecorder components. Timing checks
 * come in pairs, one just before the expected moment and one just after.
 */
#include <map>

#include "content/map_scene.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/physics/collider.h"
#include "platform/pool/object_pool.h"
#include "weapons/ammo_generator.h"
#include "weapons/blast_news.h"
#include "weapons/damage_zome.h"
#include "weapons/explodable_object.h"
#include "weapons/ground_mine.h"
#include "weapons/hazard_templates.h"
#include "weapons_fixture.h"

namespace bf::test {
namespace {

// A character's hit box: a receiver that forwards to the hit points on its root.
class HitBox : public DamageReciver2 {
 public:
  // The target is dereferenced unchecked, so it must be set before a hit can arrive; Walker does
  // that as it adds the component.
  void Damage(float val, int fromWhom) override { target->ApplyDamage(val, fromWhom); }
  IDestroyable* target = nullptr;
};

class HazardsTest : public WeaponsTest {
 protected:
  // The slab is 1 thick and centred at y = -0.5, which puts its top face at y = 0, the height most
  // hazards here are placed at.
  HazardsTest() { Wall("ground", {0, -0.5f, 0}, {200, 1, 200}); }
  GameObject* Place(const std::string& name, Vector3 pos, Vector3 scale = {1, 1, 1}) {
    World& world = device_.world();
    world.BeginBuild();
    GameObject* go = ObjectTemplates::Instantiate(name, pos, Quaternion::identity());
    // The scale is set inside the build bracket, so a zone or barrel already has its final size
    // when the build ends.
    go->transform()->SetLocalScale(scale);
    world.EndBuild();
    return go;
  }
  // A networked character-like target: a root view with a hit box that forwards to it.
  HitRecorder* Walker(Vector3 pos, int viewId) {
    GameObject* root = GameObject::Create("walker");
    root->transform()->SetPosition(pos);
    // The network view and the hit points sit on the root while the collider is on a child, so a
    // hazard has to get from the collider it touches to the root through HitBox.
    root->AddComponent<NetworkView>()->SetSceneViewID(viewId);
    auto* hp = root->AddComponent<HitRecorder>();
    GameObject* box = GameObject::Create("BodyHitBox", root->transform());
    box->transform()->SetLocalPosition({0, 1, 0});
    // Centred 1 above the root and 1.6 tall, the box spans 0.2 to 1.8 above the root's position.
    box->AddComponent<BoxCollider>(Vector3{0.8f, 1.6f, 0.8f})->SetIsTrigger(true);
    box->AddComponent<HitBox>()->target = hp;
    return hp;
  }
};

TEST_F(HazardsTest, BarrelBlowsUpAtZeroHitPointsThenIsRemovedTwoSecondsLater) {
  GameObject* barrel = Place("ExplodableBarrel", {0, 0, 0});
  auto* prop = barrel->GetComponent<ExplodableObject>();
  auto* receiver = barrel->GetComponent<DamageReciver2>();
  HitRecorder* bystander = Target("bystander", {2, 1, 0});
  // The barrel has 10 points left after losing 30, so it began with 40; the next 15 take it past
  // zero.
  receiver->Damage(30, 5);
  EXPECT_FALSE(prop->exploded());
  EXPECT_FLOAT_EQ(prop->hp(), 10);
  receiver->Damage(15, 5);
  EXPECT_TRUE(prop->exploded());
  EXPECT_TRUE(pools->fx) << "the big blast";
  EXPECT_FALSE(barrel->GetComponent<Collider>()->enabled()) << "nothing left to shoot at";
  EXPECT_TRUE(bystander->hits.empty()) << "the prop's own blast is only a look";
  receiver->Damage(50, 5);  // further hits change nothing
  // A Ref turns false once its object is destroyed, which makes the later checks possible; the raw
  // barrel pointer must not be used after that.
  Ref<GameObject> left(barrel);
  // 1.9 seconds and then 0.2 more bracket the two second delay: still there at 1.9, gone by 2.1.
  Seconds(1.9f);
  ASSERT_TRUE(left);
  Seconds(0.2f);
  EXPECT_FALSE(left) << "removed";
}

TEST_F(HazardsTest, BarrelBombStandsUprightAndGoesOffAfterItsFuseClearingTheSandboxAroundIt) {
  std::vector<std::pair<Vector3, float>> cleared;
  // Subscribed before the bomb exists, so no blast can be missed. Each event adds an entry, which
  // lets the size check below also catch a double blast.
  BlastNews::Current().SandboxBlasted.Subscribe([&](Vector3 at, float r) { cleared.push_back({at, r}); });
  World& world = device_.world();
  world.BeginBuild();
  GameObject* bomb = ObjectTemplates::Instantiate("BigBarrelBomb", {0, 0, 0}, Quaternion::Euler(40, 10, 0));
  world.EndBuild();
  HitRecorder* near = Target("near", {3, 1, 0});
  Frames(1);
  // The angle covers the whole rotation, so the 10 degree yaw has to be gone as well as the 40
  // degree tilt.
  EXPECT_LT(Quaternion::Angle(bomb->transform()->rotation(), Quaternion::identity()), 1.0f);
  // With the frame above, this stops just past 3.1 seconds with the bomb still whole; the 0.2
  // seconds further down carry it over the end of the fuse.
  Seconds(3.1f);
  EXPECT_TRUE(bomb->activeSelf());
  EXPECT_TRUE(near->hits.empty());
  Ref<GameObject> left(bomb);
  Seconds(0.2f);
  // Both a destroyed and a deactivated bomb pass. The Ref is tested first, so activeSelf is not
  // called on a destroyed object.
  EXPECT_TRUE(!left || !left->activeSelf()) << "gone back (or away) after the blast";
  EXPECT_EQ(near->hits.size(), 1u);
  ASSERT_EQ(cleared.size(), 1u) << "this device is the master client offline";
  EXPECT_FLOAT_EQ(cleared[0].second, 5);
}

TEST_F(HazardsTest, MineGoesOffUnderWhatCanBeHurtAndIsRemoved) {
  Ref<GameObject> mine(Place("GroundMine", {0, 0, 0}));
  HitRecorder* victim = Walker({0, 0, 6}, 21);
  // Three units away, the bystander does not set the mine off but is caught by the blast once the
  // victim does.
  HitRecorder* bystander = Target("bystander", {0, 1, -3});
  Frames(2);
  EXPECT_TRUE(victim->hits.empty());
  victim->transform()->SetPosition({0, 0, 0.3f});  // steps on it
  Frames(2);
  EXPECT_EQ(victim->hits.size(), 1u);
  EXPECT_EQ(victim->hits[0].second, 0) << "a map's mine credits nobody";
  EXPECT_EQ(bystander->hits.size(), 1u);
  Frames(1);
  EXPECT_FALSE(mine) << "removed";
}

TEST_F(HazardsTest, DamageZoneHurtsAtOnceThenOncePerPeriodWhileTheTargetStays) {
  GameObject* zone = Place("DamageZone", {0, 0, 0}, {6, 1, 6});
  auto* z = zone->GetComponent<DamageZome>();
  z->damagePeriod = 1;
  z->damageVal = 3;
  HitRecorder* walker = Walker({0, 0, 0}, 22);
  // With a period of 1, ticks fall at about 0, 1 and 2 seconds. That gives one hit by 0.1 and
  // three by 2.1.
  Seconds(0.1f);
  EXPECT_EQ(walker->hits.size(), 1u) << "the first tick is at once";
  Seconds(2.0f);
  EXPECT_EQ(walker->hits.size(), 3u);
  EXPECT_EQ(walker->hits[0], (std::pair<float, int>{3, 0}));
  // The zone is 6 wide around the origin, so x = 20 is far outside; two more periods pass to show
  // that the ticks have stopped.
  walker->transform()->SetPosition({20, 0, 0});
  Seconds(2.0f);
  EXPECT_EQ(walker->hits.size(), 3u) << "nothing once it left";
}

TEST_F(HazardsTest, DamageZoneTakesItsValuesFromTheMapDocument) {
  World& world = device_.world();
  world.BeginBuild();
  // The callback attaches the map's values, keyed by field name, while the object is still being
  // built, so the zone has taken them over by the time the build has ended.
  GameObject* go = ObjectTemplates::Instantiate("DamageZone", {}, Quaternion::identity(), [](GameObject& g) {
    auto* placed = g.AddComponent<content::PlacedValues>();
    placed->values = {{"damageVal", 6}, {"damagePeriod", 1.5f}};
  });
  world.EndBuild();
  auto* z = go->GetComponent<DamageZome>();
  EXPECT_FLOAT_EQ(z->damageVal, 6);
  EXPECT_FLOAT_EQ(z->damagePeriod, 1.5f);
}

struct KindCase {
  float u;
  BonusType kind;
};

class BonusKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(BonusKindTest, ADrawPicksItsBonusKind) {
  EXPECT_EQ(AmmoGenerator::KindOf(GetParam().u), GetParam().kind);
}

// The values probe the edges of the bands. 0.2 is still LifeHeart and 0.6 still Molotov, while
// 0.61 falls to Ammo. Ammo also takes the exact 0, although 0.1 is already LifeHeart.
INSTANTIATE_TEST_SUITE_P(Draws, BonusKindTest,
                         ::testing::Values(KindCase{0, BonusType::Ammo}, KindCase{0.1f, BonusType::LifeHeart},
                                           KindCase{0.2f, BonusType::LifeHeart},
                                           KindCase{0.3f, BonusType::Smoke},
                                           KindCase{0.5f, BonusType::Molotov},
                                           KindCase{0.6f, BonusType::Molotov},
                                           KindCase{0.61f, BonusType::Ammo}, KindCase{1, BonusType::Ammo}));

class AmmoGeneratorTest : public HazardsTest {
 protected:
  // A generator over `points` bonus points spread along x, like the map's container.
  AmmoGenerator* Generator(int points) {
    World& world = device_.world();
    world.BeginBuild();
    GameObject* container = GameObject::Create("BonusPoints");
    for (int i = 0; i < points; ++i) {
      GameObject* p = GameObject::Create(std::string(content::map_parts::POINT) + std::to_string(i),
                                         container->transform());
      // Points stand 4 apart from x = -20, so three of them are at -20, -16 and -12.
      p->transform()->SetPosition({i * 4.0f - 20, 0.5f, 10});
    }
    GameObject* go = GameObject::Create("AmmoGenerator");
    go->AddComponent<NetworkView>()->SetSceneViewID(AmmoGenerator::SCENE_VIEW_ID);
    auto* g = go->AddComponent<AmmoGenerator>();
    // The container is handed over before the build ends, so the generator can collect its points
    // from it when it starts.
    g->bonusPointsContainer.Reset(container);
    world.EndBuild();
    return g;
  }
  std::map<std::string, int> Bonuses(AmmoGenerator* g) {
    std::map<std::string, int> out;
    // The container is one of the respawn points, and its children include the other points. Those
    // are skipped by their name prefix, or they would be counted as bonuses.
    for (auto& p : g->respawnPoints)
      for (Transform* child : p->transform()->children())
        if (!child->gameObject()->name().starts_with(content::map_parts::POINT))
          ++out[child->gameObject()->tag()];
    return out;
  }
};

TEST_F(AmmoGeneratorTest, ManySpawnsGiveAboutFortyPercentAmmunitionAndTwentyOfEachOther) {
  AmmoGenerator* g = Generator(1);
  Frames(1);
  std::map<BonusType, int> counts;
  const int N = 4000;
  for (int i = 0; i < N; ++i) ++counts[AmmoGenerator::KindOf(Random::value())];
  // Over 4000 draws the standard deviation of a share is about 0.008 for ammunition and 0.006 for
  // the others, so a tolerance of 0.03 leaves roughly four deviations or more.
  EXPECT_NEAR(counts[BonusType::Ammo] / double(N), 0.4, 0.03);
  for (BonusType k : {BonusType::LifeHeart, BonusType::Smoke, BonusType::Molotov})
    EXPECT_NEAR(counts[k] / double(N), 0.2, 0.03);
  EXPECT_EQ(g->respawnPoints.size(), 2u) << "the container counts as a point too";
}

TEST_F(AmmoGeneratorTest, EveryPointHoldsAtMostOneBonusDroppedOnTheFirstSurfaceBelow) {
  AmmoGenerator* g = Generator(3);
  // The roof is over the second point, at x = -16, and its 3 unit width does not reach the
  // neighbours at -20 and -12.
  GameObject* roof = Wall("roof", {-16, 3, 10}, {3, 0.2f, 3});
  Frames(1);  // the first spawn happens at once on the master client
  // Far more calls than there are points, so all of them fill up and the surplus calls must leave
  // the total unchanged.
  for (int round = 0; round < 40; ++round) g->CreateBonus();
  int total = 0;
  for (auto& [tag, n] : Bonuses(g)) total += n;
  EXPECT_EQ(total, 4) << "one per point, never more";
  // Index 0 is the container, so index 2 is the second child point. That point is at y = 0.5, yet
  // its bonus rests on top of the roof at 3.1, so the drop starts from above the roof.
  Transform* underRoof = g->respawnPoints[2]->transform();
  ASSERT_FALSE(underRoof->children().empty());
  EXPECT_NEAR(underRoof->children().back()->position().y, roof->transform()->position().y + 0.1f, 1e-3f);
  // Nothing is asserted after these three calls; they only have to return with a point or kind
  // index out of range on either side.
  g->CreateBonus(7, 0);  // no such point
  g->CreateBonus(0, 9);  // no such kind
  g->CreateBonus(-1, 0);
}

TEST_F(AmmoGeneratorTest, ABrokenLootBoxScattersASmallWeaponThatGrowsAboveIt) {
  AmmoGenerator* g = Generator(1);
  g->lootItems = hazard_templates::LootTemplateNames();
  ASSERT_FALSE(g->lootItems.empty());
  g->OnBoomLootBox({5, 0, 5});
  Frames(1);
  GameObject* loot = nullptr;
  for (GameObject* go : device_.world().FindGameObjectsWithTag("LootGun")) loot = go;
  ASSERT_NE(loot, nullptr);
  EXPECT_NEAR(loot->transform()->position().y, 0.5f, 1e-4f);
  // The loot starts small and grows over time: under 0.3 after one frame, full size 0.4 seconds
  // later.
  EXPECT_LT(loot->transform()->localScale().x, 0.3f);
  EXPECT_FALSE(loot->name().starts_with("LootGun_")) << "named by the weapon id it hands over";
  Seconds(0.4f);
  EXPECT_NEAR(loot->transform()->localScale().x, 1, 1e-3f);
  g->OnBoomLootBoxR(250, {0, 0, 0});  // an index off the wire beyond the list is ignored
}

}  // namespace
}  // namespace bf::test
