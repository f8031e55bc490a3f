/*
 * Checks the object pool through its whole cycle: filling, spawning, recycling, growing and losing
 * members that were destroyed elsewhere. Small components registered as templates count their
 * hooks and run sequences, which shows whether a recycled object has really gone quiet and starts
 * afresh on its next spawn. The pool calls are static and act on the device whose scope is
 * current, so the fixture opens a scope before each test body. Destroyed objects are checked after
 * a Tick.
 */
#include "platform/pool/object_pool.h"

#include <gtest/gtest.h>

#include "platform/core/device.h"
#include "platform/core/templates.h"

namespace bf {
namespace {

// A pooled projectile stand-in: counts its hooks and flies with a sequence while active.
class Flyer : public Component {
 public:
  // The counters are never reset, so they span every life of a reused object; steps stands still
  // once Fly has ended.
  int awakes = 0, enables = 0, disables = 0, steps = 0;
  void Awake() override { ++awakes; }
  void OnEnable() override {
    ++enables;
    // Each spawn starts a new flight. If recycling left the old one running, the scheduler's count
    // would give it away.
    StartSequence(Fly());
  }
  void OnDisable() override { ++disables; }
  Sequence Fly() {
    // The loop has no exit of its own, so only deactivation or destruction from outside can end
    // it.
    while (true) {
      ++steps;
      co_await WaitFrame{};
    }
  }
};

// Returns itself to its pool after a while, like a timed effect.
class SelfRecycler : public Component {
 public:
  void OnEnable() override { StartSequence(Life()); }
  Sequence Life() {
    // The recycle call below comes from inside the running sequence, so the pool deactivates the
    // object while its own coroutine is still executing.
    co_await WaitSeconds{0.5f};
    ObjectPool::Recycle(gameObject());
  }
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  // Registered once for the suite, yet used by the fresh device of each test. The effect template
  // puts its Flyer on a child, to show that hooks below the root fire as well.
  static void SetUpTestSuite() {
    ObjectTemplates::Register("PoolTestBullet", [](GameObject& g) { g.AddComponent<Flyer>(); });
    ObjectTemplates::Register("PoolTestTimed", [](GameObject& g) { g.AddComponent<SelfRecycler>(); });
    ObjectTemplates::Register("PoolTestEffect", [](GameObject& g) {
      GameObject::Create("Sparks", g.transform())->AddComponent<Flyer>();
    });
  }
  // The device must be declared before the scope that refers to it; members are destroyed in
  // reverse, so the scope closes first.
  Device device;
  Device::Scope scope{device};
};

TEST_F(ObjectPoolTest, PrefilledObjectsWaitInactiveAndSpawnAtThePose) {
  ObjectPool::CreatePool("PoolTestBullet", 3);
  EXPECT_TRUE(ObjectPool::HasPool("PoolTestBullet"));
  EXPECT_EQ(ObjectPool::CountWaiting("PoolTestBullet"), 3);
  // The search has to include inactive objects, as all three are still waiting.
  EXPECT_EQ(device.world().FindObjectsOfType<Flyer>(true).size(), 3u);
  for (Flyer* f : device.world().FindObjectsOfType<Flyer>(true)) {
    EXPECT_FALSE(f->gameObject()->activeSelf());
    EXPECT_EQ(f->awakes, 0);  // hooks wait for the first spawn
  }

  Quaternion rot = Quaternion::Euler(0, 90, 0);
  GameObject* go = ObjectPool::Spawn("PoolTestBullet", {1, 2, 3}, rot);
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(go->activeInHierarchy());
  EXPECT_EQ(go->transform()->position(), (Vector3{1, 2, 3}));
  EXPECT_LT(Quaternion::Angle(go->transform()->rotation(), rot), 0.01f);
  EXPECT_EQ(go->GetComponent<Flyer>()->awakes, 1);
  EXPECT_EQ(go->GetComponent<Flyer>()->enables, 1);
  EXPECT_TRUE(ObjectPool::IsSpawned(go));
  EXPECT_EQ(ObjectPool::CountWaiting("PoolTestBullet"), 2);
  EXPECT_EQ(ObjectPool::CountSpawned("PoolTestBullet"), 1);

  // Asking again for the same size builds nothing more.
  ObjectPool::CreatePool("PoolTestBullet", 3);
  // The requested size covers spawned members too: two waiting and one in use already make three.
  EXPECT_EQ(device.world().FindObjectsOfType<Flyer>(true).size(), 3u);
}

TEST_F(ObjectPoolTest, RecyclingDeactivatesEndsSequencesAndReusesTheObject) {
  ObjectPool::CreatePool("PoolTestBullet", 1);
  auto* flyer = ObjectPool::Spawn<Flyer>("PoolTestBullet", {}, Quaternion::identity());
  ASSERT_NE(flyer, nullptr);
  device.RunFrames(5);
  int stepsBefore = flyer->steps;
  // Only a lower bound, so the test does not depend on whether the first step runs at the start or
  // a frame later.
  EXPECT_GE(stepsBefore, 5);

  ObjectPool::Recycle(flyer);
  EXPECT_FALSE(flyer->gameObject()->activeSelf());
  EXPECT_EQ(flyer->disables, 1);
  // A count of zero shows that the sequence was ended and not merely paused; the five further
  // frames confirm that no step follows.
  EXPECT_EQ(device.scheduler().RunningCount(), 0u);
  device.RunFrames(5);
  EXPECT_EQ(flyer->steps, stepsBefore);
  EXPECT_FALSE(ObjectPool::IsSpawned(flyer->gameObject()));
  EXPECT_TRUE(ObjectPool::IsPooled(flyer->gameObject()));

  // Recycling twice must not hand the same object out twice.
  ObjectPool::Recycle(flyer);
  EXPECT_EQ(ObjectPool::CountWaiting("PoolTestBullet"), 1);
  auto* again = ObjectPool::Spawn<Flyer>("PoolTestBullet", {}, Quaternion::identity());
  // Only one object is waiting, so this second spawn has to build another. Had the double recycle
  // queued the flyer twice, both calls would return it.
  auto* other = ObjectPool::Spawn<Flyer>("PoolTestBullet", {}, Quaternion::identity());
  EXPECT_EQ(again, flyer);
  EXPECT_NE(other, flyer);
  // Awake runs once per object, OnEnable once per spawn, so the reused flyer stands at one and
  // two.
  EXPECT_EQ(again->awakes, 1);
  EXPECT_EQ(again->enables, 2);
  EXPECT_EQ(device.scheduler().RunningCount(), 2u);  // one fresh flight each
}

TEST_F(ObjectPoolTest, AnObjectCanRecycleItselfFromItsOwnSequence) {
  ObjectPool::CreatePool("PoolTestTimed", 1);
  // The checks fall at 0.4 s and 0.6 s, on either side of the 0.5 s timer. The second life shows
  // that the timer restarts from zero and that the pool still holds just one object.
  for (int life = 0; life < 2; ++life) {
    GameObject* go = ObjectPool::Spawn("PoolTestTimed");
    ASSERT_NE(go, nullptr);
    device.RunSeconds(0.4f);
    EXPECT_TRUE(go->activeSelf()) << life;
    device.RunSeconds(0.2f);
    EXPECT_FALSE(go->activeSelf()) << life;
    EXPECT_EQ(ObjectPool::CountWaiting("PoolTestTimed"), 1) << life;
  }
  EXPECT_EQ(device.scheduler().RunningCount(), 0u);
}

TEST_F(ObjectPoolTest, PoolGrowsWhenEmptyAndRecycleAllReturnsEverything) {
  ObjectPool::CreatePool("PoolTestBullet", 2);
  std::vector<GameObject*> out;
  // Two spawns use the prefilled objects and three build new ones. The extra three become members
  // as well, so RecycleAll leaves five waiting.
  for (int i = 0; i < 5; ++i) out.push_back(ObjectPool::Spawn("PoolTestBullet"));
  for (GameObject* go : out) ASSERT_NE(go, nullptr);
  EXPECT_EQ(ObjectPool::CountSpawned("PoolTestBullet"), 5);
  EXPECT_EQ(ObjectPool::CountWaiting("PoolTestBullet"), 0);
  ObjectPool::RecycleAll("PoolTestBullet");
  EXPECT_EQ(ObjectPool::CountWaiting("PoolTestBullet"), 5);
  for (GameObject* go : out) EXPECT_FALSE(go->activeSelf());
}

TEST_F(ObjectPoolTest, WithoutAPoolSpawnBuildsFreshAndRecycleDestroys) {
  GameObject* go = ObjectPool::Spawn("PoolTestBullet", {4, 0, 0}, Quaternion::identity());
  ASSERT_NE(go, nullptr);
  EXPECT_FALSE(ObjectPool::IsPooled(go));
  EXPECT_EQ(go->transform()->position(), (Vector3{4, 0, 0}));
  // The Ref turns false once its object is destroyed, whereas the raw pointer would dangle and
  // must not be used after the Tick.
  Ref<GameObject> ref(go);
  ObjectPool::Recycle(go);
  device.Tick();
  EXPECT_FALSE(ref);

  EXPECT_EQ(ObjectPool::Spawn("PoolTestNoSuchTemplate"), nullptr);
  // Creating a pool for an unregistered template must not make later spawns yield anything but
  // null.
  ObjectPool::CreatePool("PoolTestNoSuchTemplate", 3);
  EXPECT_EQ(ObjectPool::Spawn("PoolTestNoSuchTemplate"), nullptr);
  ObjectPool::Recycle(static_cast<GameObject*>(nullptr));
}

TEST_F(ObjectPoolTest, RecycledChildOfAHitObjectSurvivesItsFormerParent) {
  ObjectPool::CreatePool("PoolTestEffect", 1);
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({10, 0, 0});
  // The position is in world space: with the wall at x = 10, the hole ends up one unit above the
  // wall's origin and not at x = 20.
  GameObject* hole =
      ObjectPool::Spawn("PoolTestEffect", wall->transform(), {10, 1, 0}, Quaternion::identity());
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(hole->transform()->parent(), wall->transform());
  EXPECT_EQ(hole->transform()->position(), (Vector3{10, 1, 0}));
  Flyer* sparks = hole->GetComponentInChildren<Flyer>();
  ASSERT_NE(sparks, nullptr);
  EXPECT_EQ(sparks->enables, 1);

  ObjectPool::Recycle(hole);
  EXPECT_EQ(sparks->disables, 1);  // children go quiet with their root
  // Recycling has to detach the object, or destroying the wall below would take the waiting hole
  // with it.
  EXPECT_EQ(hole->transform()->parent(), nullptr);
  Ref<GameObject> ref(hole);
  device.world().Destroy(wall);
  device.Tick();
  ASSERT_TRUE(ref);
  EXPECT_EQ(ObjectPool::Spawn("PoolTestEffect"), hole);
}

TEST_F(ObjectPoolTest, DestroyedMembersAreDroppedAndReplaced) {
  ObjectPool::CreatePool("PoolTestBullet", 2);
  GameObject* a = ObjectPool::Spawn("PoolTestBullet");
  device.world().Destroy(a);  // e.g. taken down with a scene
  device.Tick();
  EXPECT_EQ(ObjectPool::CountSpawned("PoolTestBullet"), 0);
  // One prefilled object is still waiting after the first was destroyed. Removing it empties the
  // pool but keeps the pool itself, so the next spawn builds a new member that can be recycled.
  ObjectPool::DestroyWaiting("PoolTestBullet");
  EXPECT_EQ(ObjectPool::CountWaiting("PoolTestBullet"), 0);
  device.Tick();
  GameObject* b = ObjectPool::Spawn("PoolTestBullet");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(ObjectPool::IsSpawned(b));
  ObjectPool::Recycle(b);
  EXPECT_EQ(ObjectPool::CountWaiting("PoolTestBullet"), 1);
}

TEST_F(ObjectPoolTest, PoolsBelongToOneDevice) {
  ObjectPool::CreatePool("PoolTestBullet", 2);
  Device other;
  // The inner scope makes the other device current. It has no such pool, so Spawn builds an
  // unpooled object in that device's world from the shared template.
  Device::Scope otherScope(other);
  EXPECT_FALSE(ObjectPool::HasPool("PoolTestBullet"));
  GameObject* go = ObjectPool::Spawn("PoolTestBullet");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->world(), &other.world());
  EXPECT_FALSE(ObjectPool::IsPooled(go));
}

}  // namespace
}  // namespace bf
