// The sandbox's rules on one device in a room: the limits of the map and their messages, where
// objects appear, how a throw leaves the hands, the saved form of an object and which records of
// a saved world may come back, and how a pet keeps up with its player.
#include "sandbox/sandbox_fixture.h"

#include <cmath>
#include <limits>

#include "sandbox/pet_follower.h"

namespace bf::test {
namespace {

// Checks the sandbox's rules on a single device that hosts its own room. Most tests narrow or
// widen the arena's limits, spawn through the player's hands, let the simulation run and then look
// at what is left in the world. Spawn releases the object unless told otherwise, and that matters
// because held objects are exempt from eviction. The filter for saved worlds and the pet's step
// are called directly with tables of cases.
class SandboxRulesTest : public SandboxTest {
 public:
  Device* a = nullptr;
  void SetUp() override {
    a = &Builder("a");
    // A fatal failure in SetUp makes googletest skip the test body, so the tests may use the hands
    // without checking them first.
    ASSERT_TRUE(Host(*a));
    ASSERT_NE(Hands(*a), nullptr);
  }
};

TEST_F(SandboxRulesTest, EveryCatalogItemSpawnsWithItsOwnRecord) {
  // Room for all the catalog's vehicles; otherwise later ones would push out earlier ones and the
  // final count would fall short.
  ArenaOf(*a).maxVehiclesCount = 100;
  int spawned = 0;
  for (const InventoryCategory& category : InventoryTemplates::Categories())
    for (const auto& item : category.items) {
      if (!InventoryTemplates::Spawnable(*item)) {
        ADD_FAILURE() << item->templateName << " has no template";
        continue;
      }
      // Once the zombie cap is reached a further one would be refused, so the remaining kinds are
      // skipped and not counted.
      if (item->kind == InventoryObjectKind::Zombie && spawned > 0 &&
          sim.On(*a, [] { return SandboxWorld::CountZombies(); }) >= SandboxWorld::MAX_ZOMBIES)
        continue;
      int id = Spawn(*a, item->templateName);
      ASSERT_NE(id, 0) << item->templateName;
      InventoryObject* o = ObjectOn(*a, id);
      ASSERT_NE(o, nullptr) << item->templateName;
      EXPECT_EQ(o->templateName(), item->templateName);
      EXPECT_EQ(o->categoryId, category.id) << item->templateName;
      EXPECT_EQ(o->id, item->id) << item->templateName;
      EXPECT_EQ(o->IsVehicle(), item->vehicle.has_value()) << item->templateName;
      ++spawned;
    }
  // A floor, so that an empty or shrunken catalog cannot pass by looping over nothing.
  EXPECT_GE(spawned, 55);
  EXPECT_EQ(CountOn(*a), spawned);
}

TEST_F(SandboxRulesTest, VehicleLimitEvictsAFreeVehicleOrRefusesWhenNoneIsFree) {
  ArenaOf(*a).maxVehiclesCount = 2;
  int first = Spawn(*a, "CarJeep"), second = Spawn(*a, "MotoScooter");
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  // Held by someone (or driven: the same to the limit).
  auto busy = [&](int id, bool value) {
    sim.On(*a, [&] { value ? ObjectOn(*a, id)->Select() : ObjectOn(*a, id)->Deselect(); });
  };
  busy(first, true);
  busy(second, true);
  // Two vehicles at a limit of 2, both busy: nothing can be evicted, so the spawn is refused and
  // returns 0.
  EXPECT_EQ(Spawn(*a, "CarJeep"), 0);
  ASSERT_FALSE(StripOf("a").empty());
  EXPECT_EQ(StripOf("a").back(), "Too many vehicles in the scene!");
  busy(second, false);
  int third = Spawn(*a, "CarJeep");
  EXPECT_NE(third, 0);
  sim.Run(10);
  EXPECT_EQ(ObjectOn(*a, second), nullptr);  // the free one made room
  EXPECT_NE(ObjectOn(*a, first), nullptr);
  EXPECT_EQ(sim.On(*a, [] { return SandboxWorld::CountVehicles(); }), 2);
}

TEST_F(SandboxRulesTest, FullRoomEvictsALooseObjectButNeverAHeldOneOrAVehicle) {
  ArenaOf(*a).maxInvObjectsCount = 2;
  int car = Spawn(*a, "CarJeep");
  int held = Spawn(*a, "WoodenCrate", false);  // still in our hands
  ASSERT_NE(car, 0);
  ASSERT_NE(held, 0);
  // Drops only the hands' reference. The crate stays selected, which is what protects it from
  // eviction.
  sim.On(*a, [&] { Hands(*a)->currentItemObject.Reset(); });  // the hands are free, the crate held
  EXPECT_NE(Spawn(*a, "Barrel"), 0);
  sim.Run(60);
  EXPECT_EQ(CountOn(*a), 3);  // nothing could go, so the room holds one more
  // A loose object is what a full room gives up.
  sim.On(*a, [&] { ObjectOn(*a, held)->Deselect(); });
  // Now the crate and the first barrel are both loose. One of them goes and the new barrel comes,
  // so the count stays at 3; which one goes is left open.
  int last = Spawn(*a, "Barrel");
  EXPECT_NE(last, 0);
  sim.Run(60);
  EXPECT_EQ(CountOn(*a), 3);
  EXPECT_NE(ObjectOn(*a, car), nullptr);
  EXPECT_NE(ObjectOn(*a, last), nullptr);
}

TEST_F(SandboxRulesTest, AFifthZombieSpawnsTheSixthIsRefused) {
  for (int i = 0; i < 5; ++i) EXPECT_NE(Spawn(*a, "ZombieWalker"), 0) << i;
  // A different kind on purpose: the cap counts zombies of all kinds together.
  EXPECT_EQ(Spawn(*a, "ZombieBrute"), 0);
  EXPECT_EQ(StripOf("a").back(), "too many zombies");
  EXPECT_EQ(sim.On(*a, [] { return SandboxWorld::CountZombies(); }), 5);
}

TEST_F(SandboxRulesTest, DeepObjectsArePushedForwardAndBuildingsStandOnTheGround) {
  Transform* pivot = Hands(*a)->itemPivotContainer;
  Vector3 at = sim.On(*a, [&] { return pivot->position(); });
  Vector3 forward = sim.On(*a, [&] { return pivot->forward(); });
  int house = Spawn(*a, "SmallHouse");  // 6 deep, stands on the ground below the pivot
  ASSERT_NE(house, 0);
  Vector3 p = PosOn(*a, house);
  // Height is left out because the building is set down on the ground, away from the pivot's
  // level.
  Vector3 flat = Vector3{p.x - at.x, 0, p.z - at.z};
  // Half the depth of 6, which keeps the near wall at the pivot and not around the player.
  EXPECT_NEAR(Vector3::Dot(flat, forward), 3.0f, 0.05f);
  EXPECT_LT(p.y, at.y);
  int crate = Spawn(*a, "WoodenCrate", false);  // 1 deep: at the pivot
  EXPECT_LT((PosOn(*a, crate) - at).magnitude(), 0.3f);
}

TEST_F(SandboxRulesTest, AThrowReleasedAtOnceLeavesAtTheLeastStrengthAlongTheAimLine) {
  int crate = Spawn(*a, "WoodenCrate", false);
  ASSERT_NE(crate, 0);
  PlayerInventaryManager* hands = Hands(*a);
  sim.Run(5);
  // Taken before the throw, while the line still shows where the held crate is aimed.
  Vector3 dir = sim.On(*a, [&] {
    Vector3 from = hands->bulletPivot->transform()->position();
    return (hands->connectionLine->endPos - from).normalized();
  });
  sim.On(*a, [&] { hands->ThrowItem(0.0f); });
  // Read before the simulation runs again, so gravity has not yet changed the speed or the
  // direction.
  Vector3 v = sim.On(*a, [&] { return ObjectOn(*a, crate)->rb->velocity(); });
  EXPECT_NEAR(v.magnitude(), 9.6f, 0.01f);
  // For unit vectors this allows an angle of about 2.5 degrees.
  EXPECT_GT(Vector3::Dot(v.normalized(), dir), 0.999f);
  EXPECT_EQ(hands->currentItemObject.get(), nullptr);
  // Released, it falls, lands and comes to rest.
  float startY = PosOn(*a, crate).y;
  sim.Run(4 * FPS);
  EXPECT_LT(PosOn(*a, crate).y, startY);
  EXPECT_LT(sim.On(*a, [&] { return ObjectOn(*a, crate)->rb->velocity().magnitude(); }), 0.5f);
}

TEST_F(SandboxRulesTest, AnObjectWithoutAStoredNameSavesUnderItsCleanedSceneName) {
  EXPECT_EQ(InventoryItem::CleanName("Wooden Crate(Clone)(Clone)"), "WoodenCrate");
  int barrel = Spawn(*a, "Barrel");
  InventoryObject* o = ObjectOn(*a, barrel);
  sim.On(*a, [&] {
    o->SetTemplateName("");
    // With the stored name cleared the snapshot falls back on this one: the space and the clone
    // suffix go, leaving "BeachBall".
    o->gameObject()->SetName("Beach Ball(Clone)");
  });
  std::vector<InventoryItemData> saved = sim.On(*a, [] { return SandboxWorld::Snapshot(); });
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].templateName, "BeachBall");
  EXPECT_EQ(saved[0].categoryId, 0);
}

TEST_F(SandboxRulesTest, ASavedWorldComesBackOnlyAsInventoryObjectsInsideTheMapWithinItsLimits) {
  // Can be instantiated, yet is not in the inventory: being a registered template must not be
  // enough for a saved record to return.
  ObjectTemplates::Register("NotInTheInventory", [](GameObject& go) { go.AddComponent<NetworkView>(); });
  SandboxArena arena;
  arena.maxInvObjectsCount = 4;
  arena.maxVehiclesCount = 1;
  arena.allowedInvCategories = {InventoryCategoryType::Props, InventoryCategoryType::Vehicles};
  arena.bounds = Bounds::FromMinMax({-100, -10, -100}, {100, 100, 100});
  // Comparisons with NaN are false, so a plain test for being outside the bounds could let it
  // through. The infinity sits in a rotation, which the map's bounds do not cover.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    InventoryItemData item;
    const char* problem;  // null: restored
  };
  // Order matters, since limits fill up as records are accepted. The crate, jeep, barrel and sofa
  // make 4, so the table is over. CarSport breaks the limit of one vehicle and takes up no place.
  const Case cases[] = {
      {{0, 0, "WoodenCrate", {1, 0, 1}, {0, 90, 0}}, nullptr},
      {{0, 0, "Nope", {1, 0, 1}, {}}, "is not an inventory object"},
      {{0, 0, "", {1, 0, 1}, {}}, "is not an inventory object"},
      {{0, 0, "NotInTheInventory", {1, 0, 1}, {}}, "is not an inventory object"},
      {{0, 0, "Barrel", {nan, 0, 1}, {}}, "not a number"},
      {{0, 0, "Barrel", {1, 0, 1}, {0, inf, 0}}, "not a number"},
      {{0, 0, "Barrel", {1, 5000, 1}, {}}, "outside the map"},
      {{2, 0, "SmallHouse", {1, 0, 1}, {}}, "not allowed on this map"},
      {{1, 0, "CarJeep", {5, 0, 5}, {}}, nullptr},
      {{1, 0, "CarSport", {9, 0, 9}, {}}, "over the map's limit"},
      {{0, 0, "Barrel", {2, 0, 2}, {}}, nullptr},
      {{0, 0, "Sofa", {3, 0, 3}, {}}, nullptr},
      {{0, 0, "Table", {4, 0, 4}, {}}, "over the map's limit"},
  };
  std::vector<InventoryItemData> items;
  for (const Case& c : cases) items.push_back(c.item);
  std::vector<std::string> problems;
  std::vector<InventoryItemData> kept = SandboxWorld::Restorable(items, arena, &problems);
  // Both result lists keep the input's order, so one cursor in each is enough to match them with
  // the cases.
  size_t k = 0, p = 0;
  for (const Case& c : cases) {
    if (!c.problem) {
      ASSERT_LT(k, kept.size());
      EXPECT_EQ(kept[k++].templateName, c.item.templateName);
    } else {
      ASSERT_LT(p, problems.size());
      EXPECT_NE(problems[p++].find(c.problem), std::string::npos) << problems[p - 1];
    }
  }
  // Every entry must have been used up; a leftover would be a record kept or reported without a
  // case.
  EXPECT_EQ(k, kept.size());
  EXPECT_EQ(p, problems.size());
}

TEST(PetFollowerStep, StandsCloseTrotsNearAndRunsFar) {
  struct Case {
    Vector3 to;
    // Only ground distance counts: 5 up and 2 ahead still means standing. 3 and 4 make 5, a trot;
    // 20 behind is a run.
    float speed;
  } cases[] = {{{0, 0, 2}, 0},
               {{0, 5, 2}, 0},
               {{3, 0, 4}, PetFollower::TROT_SPEED},
               {{0, 0, -20}, PetFollower::RUN_SPEED}};
  for (const Case& c : cases) {
    Vector3 v = PetFollower::StepToward({}, c.to);
    EXPECT_NEAR(v.magnitude(), c.speed, 1e-4f) << c.to.x << "," << c.to.z;
    EXPECT_EQ(v.y, 0.0f);
    // Skipped when standing, where the step is zero and has no direction.
    if (c.speed > 0) {
      EXPECT_GT(Vector3::Dot(v, c.to), 0.0f);
    }
  }
}

// A pet our player put down keeps up with them, and one left across the map turns up beside them.
TEST_F(SandboxRulesTest, APetThatWasCarriedFollowsItsPlayer) {
  int pet = Spawn(*a, "PetDog");
  ASSERT_NE(pet, 0);
  sim.Run(FPS);
  Vector3 start = sim.On(*a, [&] { return Ours(*a)->transform()->position(); });
  auto flatGap = [&] {
    Vector3 d = PosOn(*a, pet) - sim.On(*a, [&] { return Ours(*a)->transform()->position(); });
    return std::hypot(d.x, d.z);
  };
  sim.On(*a, [&] { Ours(*a)->transform()->SetPosition(start + Vector3{12, 0, 0}); });
  sim.Run(FPS / 4);
  // Still well behind after a quarter of a second: at 12 away the pet must run, not jump to its
  // player.
  EXPECT_GT(flatGap(), 6.0f);
  sim.Run(4 * FPS);
  EXPECT_LT(flatGap(), PetFollower::KEEP_DISTANCE + 1.0f);
  // From 12 on one side to 60 on the other is a leap of 72, which the pet has to make up within a
  // second.
  sim.On(*a, [&] { Ours(*a)->transform()->SetPosition(start + Vector3{-60, 0, 0}); });
  sim.Run(FPS);
  EXPECT_LT(flatGap(), PetFollower::KEEP_DISTANCE + 1.5f);
}

}  // namespace
}  // namespace bf::test
