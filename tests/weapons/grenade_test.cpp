/*
 * Sets off pooled grenades among targets that record each hit as a pair of damage and attacker's
 * view id. The fixture lays the ground and makes a thrower with view 9, and Grenade ties each
 * spawned grenade to that view so that its hits can be traced back. Some tests call Explode
 * directly to look at the blast alone; others call Throw and step time to follow the fuse, the
 * beeps and the touch on a player.
 */
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "weapons/arm_grenade.h"
#include "weapons/blast_news.h"
#include "weapons/burning_ground.h"
#include "weapons_fixture.h"

namespace bf::test {
namespace {

class GrenadeTest : public WeaponsTest {
 protected:
  GrenadeTest() {
    thrower = GameObject::Create("Thrower")->AddComponent<NetworkView>();
    thrower->SetSceneViewID(9);
    Wall("ground", {0, -0.5f, 0}, {200, 1, 200});
  }
  // A hand grenade of `type` as the character's throw makes it, resting at `pos`.
  ArmGrenade* Grenade(BulletType type, Vector3 pos) {
    GameObject* go = pools->SpawnGrenade(pos, Quaternion::identity(), static_cast<uint8_t>(type));
    auto* g = go->GetComponent<ArmGrenade>();
    g->parentView.Reset(thrower);
    return g;
  }
  NetworkView* thrower = nullptr;
};

struct RadiusCase {
  const char* name;
  float surfaceDistance;  // from the grenade to the near face of the target's body box
  bool hurt;
};

class GrenadeRadiusTest : public GrenadeTest, public ::testing::WithParamInterface<RadiusCase> {};

// Full damage to everything that reaches into the 5-unit radius; nothing beyond; no fall-off.
TEST_P(GrenadeRadiusTest, HurtsWithTheFullDamageExactlyWithinItsRadius) {
  const RadiusCase& c = GetParam();
  // The extra 0.5 is half the width of the target's box, which puts its near face at
  // surfaceDistance. For 4.9 the centre stands at 5.4, outside the radius, and the target is still
  // hurt: reach is measured to the surface, not the centre.
  HitRecorder* target = Target("target", {c.surfaceDistance + 0.5f, 1, 0});
  ArmGrenade* g = Grenade(BulletType::Grenade, {0, 1, 0});
  Frames(1);
  g->Explode();
  if (c.hurt) {
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0], (std::pair<float, int>{60, 9}));
  } else {
    EXPECT_TRUE(target->hits.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, GrenadeRadiusTest,
                         ::testing::Values(RadiusCase{"Touching", 0.0f, true}, RadiusCase{"Near", 1.0f, true},
                                           RadiusCase{"JustInside", 4.9f, true},
                                           RadiusCase{"JustOutside", 5.1f, false},
                                           RadiusCase{"Far", 9.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A body and a head box on one character: one hit, through the box nearest the blast.
TEST_F(GrenadeTest, ACharacterWithTwoHitBoxesIsHurtOncePerBlastThroughTheNearerBox) {
  GameObject* character = GameObject::Create("character");
  character->transform()->SetPosition({3, 0, 0});
  character->AddComponent<NetworkView>()->SetSceneViewID(11);
  auto* hp = character->AddComponent<HitRecorder>();
  struct Box {
    const char* name;
    Vector3 at;
    float multiplier;
  };
  // Both spheres lie within the 5-unit radius: from the blast at height 0.2 the body's centre is
  // about 3.1 away and the head's about 3.4. A hit through the head would record 120 instead of
  // 60, and one through each box two entries.
  for (Box b : {Box{"Body", {0, 1, 0}, 1}, Box{"Head", {0, 1.9f, 0}, 2}}) {
    GameObject* box = GameObject::Create(b.name, character->transform());
    box->transform()->SetLocalPosition(b.at);
    box->AddComponent<SphereCollider>(0.4f)->SetIsTrigger(true);
    auto* part = box->AddComponent<ForwardTo>();
    part->target = hp;
    part->multiplier = b.multiplier;
  }
  ArmGrenade* g = Grenade(BulletType::Grenade, {0, 0.2f, 0});
  Frames(1);
  g->Explode();
  ASSERT_EQ(hp->hits.size(), 1u);
  EXPECT_FLOAT_EQ(hp->hits[0].first, 60) << "the body is nearer than the head";
}

TEST_F(GrenadeTest, ThrownGrenadeBeepsEightTimesFasterAndFasterAndExplodesTwoSecondsAfterTheThrow) {
  // Its near face is about 5.5 units from the throw, beyond the blast radius, so a hit also proves
  // that the grenade moved before it went off.
  HitRecorder* target = Target("target", {0, 1, 6});
  int blasts = 0;
  BlastNews::Current().Blasted.Subscribe([&](Vector3, float) { ++blasts; });
  ArmGrenade* g = Grenade(BulletType::Grenade, {0, 0.3f, 0});
  g->Throw(13, 11);  // forward into open ground, bouncing
  // The steps add up to 1.0, 1.06, 1.9 and 2.05 seconds after the throw, so the blast is pinned
  // between the last two.
  Seconds(1.0f);
  EXPECT_EQ(g->beepsPlayed, 7);
  Seconds(0.06f);
  EXPECT_EQ(g->beepsPlayed, 8) << "the last beep sounds at 1.04 s";
  Seconds(0.84f);
  EXPECT_TRUE(g->gameObject()->activeSelf()) << "still ticking at 1.9 s";
  EXPECT_EQ(blasts, 0);
  Seconds(0.15f);
  EXPECT_FALSE(g->gameObject()->activeSelf());
  EXPECT_EQ(blasts, 1);
  EXPECT_EQ(g->beepsPlayed, 8);
  EXPECT_FALSE(target->hits.empty()) << "it rolled toward the target";
}

TEST_F(GrenadeTest, GrenadeThrownAtAPlayerExplodesOnTouchingItAndCutsItsBeepsShort) {
  HitRecorder* player = Target("player", {0, 1, 3}, {1, 2, 1}, "Player");
  ArmGrenade* g = Grenade(BulletType::Grenade, {0, 1.2f, 0});
  g->Throw(13, 0);
  Seconds(0.4f);
  EXPECT_FALSE(g->gameObject()->activeSelf());
  EXPECT_LT(g->beepsPlayed, 8);
  EXPECT_EQ(player->hits.size(), 1u);
  int beeps = g->beepsPlayed;
  // Runs to 2.4 seconds after the throw, past the moment the fuse would have fired. The grenade is
  // inactive by then, but its object still exists and can be read.
  Seconds(2.0f);
  EXPECT_EQ(g->beepsPlayed, beeps) << "no beep and no second blast from the cancelled fuse";
  EXPECT_EQ(player->hits.size(), 1u);
}

TEST_F(GrenadeTest, SmokeHurtsNobodyAndFireKeepsBurningWhoStaysInItForTheThrower) {
  HitRecorder* smoked = Target("smoked", {1, 1, 0});
  Grenade(BulletType::SmokeGrenade, {0, 0.3f, 0})->Explode();
  EXPECT_TRUE(smoked->hits.empty());
  EXPECT_TRUE(pools->fx) << "the smoke cloud stands";

  // Ten units away from the smoke, so neither grenade reaches the other's target.
  HitRecorder* burnt = Target("burnt", {10.5f, 1, 0});
  Grenade(BulletType::MolotovGrenade, {10, 0.3f, 0})->Explode();
  ASSERT_EQ(burnt->hits.size(), 1u) << "the bottle's burst";
  Seconds(2.1f);
  // The burst gives one hit and burns at 0.5, 1, 1.5 and 2 seconds give four more, hence at least
  // 5 after 2.1 seconds. Burst and burns alike must name view 9.
  EXPECT_GE(burnt->hits.size(), 5u) << "a burn every half second";
  for (auto& hit : burnt->hits) EXPECT_EQ(hit.second, 9);
  // Brings the fire to 7.1 seconds, past its six, before the count is taken; the extra second then
  // has to add nothing.
  Seconds(5.0f);
  size_t after = burnt->hits.size();
  Seconds(1.0f);
  EXPECT_EQ(burnt->hits.size(), after) << "the fire is out after six seconds";
}

// Pooled grenades are used again, so a damage value left over from one flight would carry into the
// next throw. The reset has to happen on the way back to the pool, as the test reads the value
// right after Explode without a new spawn.
TEST_F(GrenadeTest, AGrenadeALauncherChangedComesBackToItsPoolWithTheHandGrenadesDamage) {
  ArmGrenade* g = Grenade(BulletType::Grenade, {0, 0.3f, 0});
  g->damage = 999;  // as a launcher's throw sets it for one flight
  g->Explode();
  EXPECT_FLOAT_EQ(g->damage, 60);
}

}  // namespace
}  // namespace bf::test
