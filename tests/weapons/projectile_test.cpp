/*
 * Fires projectiles into a small scene and checks what they hit, when, and in whose name. A gun
 * bullet finds its target ahead of time and deals the damage when its tracer arrives; missiles
 * hurt everything in a radius, arrows end in the first volume they meet, and grenade shells fly as
 * rigid bodies. Tests mostly take projectiles from the fixture's pools, set speed and damage, and
 * then advance the clock. Since pooled objects are reused, several tests also check that a second
 * flight starts clean.
 */
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "weapons/arrow.h"
#include "weapons/bullet.h"
#include "weapons/grenade_bullet.h"
#include "weapons/gun_bullet.h"
#include "weapons/missile.h"
#include "weapons/recycle_afte_time.h"
#include "weapons_fixture.h"

namespace bf::test {
namespace {

class ProjectileTest : public WeaponsTest {
 protected:
  ProjectileTest() {
    // The shooter's view id, 5, is what targets record as the source of a hit. It also marks an
    // object as the shooter's own, which missiles spare.
    shooter = GameObject::Create("Shooter")->AddComponent<NetworkView>();
    shooter->SetSceneViewID(5);
  }
  // A gun bullet fired from the origin along +z by the shooter's device.
  GunBullet* Fire(float speed, float lifeTime, bool original = true, float dmg = 10) {
    auto* b = pools->CreateBullet<GunBullet>(BulletType::GunBullet, {0, 1, 0}, Quaternion::identity(),
                                             shooter, original);
    b->speed = speed;
    b->lifeTime = lifeTime;
    // Damage is set last on purpose. The body part test sees the damage number straight after this
    // call, with no frame in between, so speed and lifetime should already be in place.
    b->SetDamage(dmg);
    return b;
  }
  template <class T>
  T* Spawn(BulletType type, Vector3 pos, Quaternion rot = Quaternion::identity()) {
    return pools->CreateBullet<T>(type, pos, rot, shooter, true);
  }
  NetworkView* shooter = nullptr;
};

struct RangeCase {
  const char* name;
  float distance, speed, lifeTime;
  bool hit;
};

class GunBulletRangeTest : public ProjectileTest, public ::testing::WithParamInterface<RangeCase> {};

// The range is min(250, speed × lifeTime / 2).
TEST_P(GunBulletRangeTest, HitLandsOnlyWithinTheRange) {
  const RangeCase& c = GetParam();
  HitRecorder* target = Target("target", {0, 1, c.distance});
  Fire(c.speed, c.lifeTime);
  // Waits for the flight time plus a margin: 50 units at speed 100 take 0.5 seconds, so the check
  // comes at 0.6.
  Seconds(c.distance / c.speed + 0.1f);
  EXPECT_EQ(target->hits.size(), c.hit ? 1u : 0u);
  // A further three seconds rule out a late hit for the misses and a second hit for the others.
  Seconds(3);
  EXPECT_EQ(target->hits.size(), c.hit ? 1u : 0u);
}

// Speed 100 with a lifetime of 2 gives a range of 100, so 50 and 95 hit and 120 does not. With a
// lifetime of 10 the product is 500 and the cap of 250 decides: 240 hits, 260 does not.
INSTANTIATE_TEST_SUITE_P(Ranges, GunBulletRangeTest,
                         ::testing::Values(RangeCase{"Near", 50, 100, 2, true},
                                           RangeCase{"BeyondHalfLife", 120, 100, 2, false},
                                           RangeCase{"JustInside", 95, 100, 2, true},
                                           RangeCase{"BeyondTheRay", 260, 100, 10, false},
                                           RangeCase{"LongLife", 240, 100, 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, HitLandsWhenTheTracerGetsThereWithTheShootersId) {
  HitRecorder* target = Target("target", {0, 1, 50});
  Fire(100, 2);
  // The tracer needs about 0.5 seconds for 50 units, so the target is untouched at 0.4 and hit by
  // 0.6.
  Seconds(0.4f);
  EXPECT_TRUE(target->hits.empty());
  Seconds(0.2f);
  ASSERT_EQ(target->hits.size(), 1u);
  EXPECT_EQ(target->hits[0], (std::pair<float, int>{10, 5}));
  EXPECT_FALSE(pools->hole);  // a damageable object gets sparks, not a hole
  EXPECT_TRUE(pools->bulletParticles);
}

TEST_F(ProjectileTest, WallGetsSparksAndAHoleAndABodyPartGetsBloodAndANumberAtOnce) {
  Wall("wall", {0, 1, 30});
  Fire(100, 2);
  Seconds(0.5f);
  EXPECT_TRUE(pools->hole);
  EXPECT_TRUE(pools->bulletParticles);
  // Cleared so that the check at the end can tell that the body part left no hole of its own.
  pools->hole.Reset(nullptr);

  HitRecorder* body = Target("body", {3, 1, 20}, {1, 2, 1}, "BodyPart");
  auto* b =
      pools->CreateBullet<GunBullet>(BulletType::GunBullet, {3, 1, 0}, Quaternion::identity(), shooter, true);
  b->speed = 100;
  b->SetDamage(12);
  ASSERT_EQ(numbers.shown.size(), 1u);  // the shooter sees the number before the hit lands
  EXPECT_EQ(numbers.shown[0].first, 12);
  EXPECT_TRUE(b->showBloodFX);
  Seconds(0.4f);
  EXPECT_EQ(body->Total(), 12);
  EXPECT_FALSE(pools->hole);
}

TEST_F(ProjectileTest, OnlyTheOwnersCopyDealsDamage) {
  // The body stands in front of the crate, so the first copy meets a body part.
  HitRecorder* body = Target("body", {0, 1, 10}, {1, 2, 1}, "BodyPart");
  HitRecorder* crate = Target("crate", {0, 1, 30}, {1, 2, 1});
  Fire(100, 2, false);
  Seconds(0.3f);
  // Both earlier targets are switched off to give the second copy a clear line to the car, which
  // is not marked as a body part. Neither kind of target may be hurt by a copy.
  crate->gameObject()->SetActive(false);
  body->gameObject()->SetActive(false);
  HitRecorder* far = Target("car", {0, 1, 20});
  Fire(100, 2, false);
  Seconds(0.4f);
  EXPECT_TRUE(body->hits.empty());
  EXPECT_TRUE(far->hits.empty());
  EXPECT_TRUE(numbers.shown.empty());
}

TEST_F(ProjectileTest, RecycledBulletDropsItsPendingHitAndComesBackClean) {
  HitRecorder* target = Target("target", {0, 1, 80});
  GunBullet* b = Fire(100, 2);
  // The hit is due at about 0.8 seconds, so the bullet is recycled at 0.2 with the hit still
  // pending. The 1.5 seconds that follow run well past the due time.
  Seconds(0.2f);
  b->OnRecycle();
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_FALSE(b->targetDamageReciver());
  Seconds(1.5f);
  EXPECT_TRUE(target->hits.empty());
  // Reused from the pool, it carries none of its earlier flight.
  target->gameObject()->SetActive(false);
  // Nothing stands in the way this time, so a hit on the target could only be left over from the
  // first flight. The pointer comparison proves that the same object was reused.
  GunBullet* again = Fire(100, 2);
  EXPECT_EQ(again, b);
  EXPECT_EQ(again->lifeCounter, 0);
  Seconds(1.5f);
  EXPECT_TRUE(target->hits.empty());
}

TEST_F(ProjectileTest, StickingBulletStaysInItsTargetThenGoesBack) {
  GameObject* wall = Wall("wall", {0, 1, 10});
  GunBullet* b = Fire(100, 2);
  // A delay above zero makes the bullet stay in what it hit. It arrives at about 0.1 seconds and
  // leaves at about 0.6, between the checks at 0.2 and 0.7.
  b->recycleDelay = 0.5f;
  Seconds(0.2f);
  EXPECT_TRUE(b->stuck());
  EXPECT_EQ(b->transform()->parent(), wall->transform());
  Seconds(0.5f);
  EXPECT_FALSE(b->gameObject()->activeSelf());
  // The bullet must be detached from the wall when it goes back, or the pooled object would remain
  // part of the wall and share its fate.
  EXPECT_EQ(b->transform()->parent(), nullptr);
}

TEST_F(ProjectileTest, MissileDamagesEveryReceivingColliderInItsRadiusOnce) {
  HitRecorder* a = Target("a", {2, 0, 0});
  HitRecorder* b = Target("b", {-3, 0, 2});
  // The targets lie 2 and about 3.6 units from the blast and are hurt; this one, at 7, is out of
  // reach.
  HitRecorder* out = Target("out", {0, 0, 7});
  HitRecorder* own = Target("launcher", {0, 0, -2});
  // Only 2 units away, but it carries the shooter's view id, so the blast must pass it over.
  own->gameObject()->AddComponent<NetworkView>()->SetSceneViewID(5);
  // Two hit boxes of one body: the body is hurt once.
  GameObject* twoParts = GameObject::Create("twoParts");
  twoParts->transform()->SetPosition({0, 3, 0});
  auto* rec = twoParts->AddComponent<HitRecorder>();
  for (float x : {-0.5f, 0.5f}) {
    GameObject* part = GameObject::Create("part", twoParts->transform());
    part->transform()->SetLocalPosition({x, 0, 0});
    part->AddComponent<BoxCollider>(Vector3(0.4f, 0.4f, 0.4f));
    // Both parts lead to the same recorder, so the blast has to remember which body it has hurt
    // rather than which collider it found.
    part->AddComponent<ForwardTo>()->target = rec;
  }
  auto* m = Spawn<Missile>(BulletType::Missile_1, {0, 0, 0});
  m->damage = 30;
  Frames(1);
  // Detonated by hand after a single frame, while the missile is still near the origin and the
  // distances above hold.
  m->ShowBulletBoom();
  EXPECT_EQ(a->hits.size(), 1u);
  EXPECT_EQ(b->hits.size(), 1u);
  EXPECT_EQ(rec->hits.size(), 1u);
  EXPECT_EQ(a->hits[0], (std::pair<float, int>{30, 5}));
  EXPECT_TRUE(out->hits.empty());
  EXPECT_TRUE(own->hits.empty());
  EXPECT_FALSE(m->gameObject()->activeSelf());
  EXPECT_TRUE(pools->fx);
}

TEST_F(ProjectileTest, MissileFliesThroughTriggersAndItsLauncherButExplodesOnScenery) {
  GameObject* pickup = Wall("pickup", {0, 1, 6}, {2, 2, 1});
  // As a trigger the pickup must not stop the missile, while the solid launcher at z = 1 is passed
  // because it has the shooter's view id.
  pickup->GetComponent<BoxCollider>()->SetIsTrigger(true);
  GameObject* launcher = Wall("launcher", {0, 1, 1}, {2, 2, 1});
  launcher->AddComponent<NetworkView>()->SetSceneViewID(5);
  Wall("wall", {0, 1, 14}, {4, 4, 1});
  HitRecorder* near = Target("near", {2, 1, 13});
  auto* m = Spawn<Missile>(BulletType::Missile_1, {0, 1, 0});
  m->speed = 20;
  // At speed 20 the missile is near z = 9 after 0.45 seconds, past the pickup at 6. The wall's
  // face at 13.5 is reached at about 0.68, before the next check at 0.75.
  Seconds(0.45f);
  EXPECT_TRUE(m->gameObject()->activeSelf()) << "still flying past the pickup";
  Seconds(0.3f);
  EXPECT_FALSE(m->gameObject()->activeSelf());
  EXPECT_EQ(near->hits.size(), 1u);
}

TEST_F(ProjectileTest, ArrowEndsInTheFirstVolumeItMeetsAndHurtsOnlyWhatCanBeHurt) {
  HitRecorder* target = Target("target", {0, 1, 10});
  GameObject* zone = Wall("zone", {0, 1, 5}, {3, 3, 1});
  // Unlike a missile, an arrow is stopped by a trigger volume too.
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* a = Spawn<Arrow>(BulletType::Arrow, {0, 1, 0});
  a->SetDamage(50);
  Seconds(0.3f);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  Seconds(0.5f);
  EXPECT_TRUE(target->hits.empty()) << "stopped by the volume in front";

  // At x = 20 the path is clear of the zone, so this second arrow shows that the same distance is
  // otherwise covered and the target hurt.
  HitRecorder* open = Target("open", {20, 1, 10});
  auto* b = Spawn<Arrow>(BulletType::Arrow, {20, 1, 0});
  b->SetDamage(50);
  Seconds(0.8f);
  ASSERT_EQ(open->hits.size(), 1u);
  EXPECT_EQ(open->hits[0], (std::pair<float, int>{50, 5}));
}

TEST_F(ProjectileTest, GrenadeShellLaunchesOnEveryReuseFromItsPool) {
  Wall("ground", {0, -0.5f, 0}, {200, 1, 200});
  // The second round takes a shell that has already flown, so a launch done just once in the
  // object's life would fail there.
  for (int round = 0; round < 2; ++round) {
    auto* g = Spawn<GrenadeBullet>(BulletType::GrenadeGunBullet, {0, 1, 0});
    Frames(3);
    Vector3 v = g->GetComponent<Rigidbody>()->velocity();
    // The shell is tilted upwards, so its forward speed may fall a little short of the full value.
    EXPECT_GT(v.z, g->speed * 0.9f) << "round " << round;
    EXPECT_GT(v.y, 0.0f) << "nose up";
    g->OnRecycle();
  }
  EXPECT_EQ(ObjectPool::CountSpawned("GrenadeGunBullet"), 0);
}

TEST_F(ProjectileTest, StraightMoverTravelsItsDistanceThenLeavesItsExplosion) {
  GameObject* go = GameObject::Create("mover");
  // Kept inactive while its fields are set, so the mover starts with these values once it is
  // activated.
  go->SetActive(false);
  auto* b = go->AddComponent<Bullet>();
  b->shootDistance = 6;
  b->shootSpeed = 12;
  b->explosionTemplate = "GrenadeExplosion";
  go->SetActive(true);
  Ref<GameObject> ref(go);
  // 6 units at speed 12 take 0.5 seconds: at 0.3 the mover is near 3.6, and at 0.6 it has finished
  // and been destroyed.
  Seconds(0.3f);
  ASSERT_TRUE(ref);
  EXPECT_NEAR(go->transform()->position().z, 3.6f, 0.25f);
  Seconds(0.3f);
  EXPECT_FALSE(ref) << "a mover from no pool is destroyed at the end";
  auto* boom = device_.world().FindObjectOfType<ParticleSystem>();
  ASSERT_TRUE(boom);
  EXPECT_NEAR(boom->transform()->position().z, 6, 0.25f);
}

TEST_F(ProjectileTest, TimedRecyclerReturnsAPooledDecalAfterEveryAppearance) {
  ObjectPool::CreatePool("BulletHole", 1);
  // Two rounds, because a timer that started just once would recycle the first appearance and
  // leave the second in place.
  for (int round = 0; round < 2; ++round) {
    GameObject* hole = ObjectPool::Spawn("BulletHole", {0, 0, 0}, Quaternion::identity());
    ASSERT_TRUE(hole);
    Seconds(hole->GetComponent<RecycleAfteTime>()->time + 0.1f);
    EXPECT_FALSE(hole->activeSelf()) << "round " << round;
  }
}

TEST_F(ProjectileTest, DamageReceiverForwardsToItsOwnerAndIgnoresHitsWithoutOne) {
  HitRecorder* t = Target("t", {0, 0, 0});
  auto* r = t->GetComponent<DamageReciver2>();
  r->Damage(7, 3);
  r->Heal(4);
  EXPECT_EQ(t->hits, (std::vector<std::pair<float, int>>{{7, 3}}));
  EXPECT_EQ(t->healed, 4);
  auto* lone = GameObject::Create("lone")->AddComponent<DamageReciver2>();
  // Gives the lone receiver a frame to look for an owner; the hit that follows must then be
  // harmless with none found.
  Frames(1);
  lone->Damage(5, 1);
  EXPECT_EQ(lone->myTarget(), nullptr);
}

}  // namespace
}  // namespace bf::test
