// Several devices build one sandbox world: everyone sees each spawn, grab, throw and delete;
// a grab hands the object to the grabber; a late joiner sees what is held and by whom; forged
// removals change nothing; and the master keeps the room within the map's limit against a
// device that ignores it.
#include "sandbox/sandbox_fixture.h"

#include "sandbox/inventory_connection_line.h"

namespace bf::test {
namespace {

constexpr float NEAR = 0.35f;

TEST_F(SandboxTest, EveryoneSeesSpawnsGrabsThrowsAndDeletesForgeriesChangeNothingTheLimitHolds) {
  Device& a = Builder("a");
  Device& b = Builder("b");
  Device& c = Builder("c");
  ASSERT_TRUE(Match({&a, &b, &c}));

  // A builds: a crate, a building, a car and a pet; every device has each where A put it.
  std::vector<int> ids;
  Vector3 start = sim.On(a, [&] { return Ours(a)->transform()->position(); });
  for (const char* name : {"WoodenCrate", "SmallHouse", "CarJeep", "PetChick"}) {
    // A walks along between spawns, so that each lands on open ground.
    sim.On(a, [&] { Ours(a)->transform()->SetPosition(start + Vector3{9.0f * float(ids.size()), 0, 0}); });
    sim.Run(5);
    int id = Spawn(a, name);
    ASSERT_NE(id, 0) << name;
    ids.push_back(id);
  }
  sim.Run(2 * FPS);  // they fall and settle
  for (Device* d : {&b, &c})
    for (int id : ids) {
      ASSERT_NE(ObjectOn(*d, id), nullptr) << id;
      EXPECT_LT((PosOn(*d, id) - PosOn(a, id)).magnitude(), NEAR) << id;
    }
  int crate = ids[0], house = ids[1], pet = ids[3];

  // B grabs A's crate: it becomes B's, and A sees it in B's hands and following them.
  Vector3 cratePos = PosOn(a, crate);
  sim.On(b, [&] { Ours(b)->transform()->SetPosition(cratePos + Vector3{0, 0, -4}); });
  sim.Run(30);
  ASSERT_TRUE(sim.On(b, [&] {
    Vector3 from = InventoryConnectionLine::MuzzleOf(*Ours(b))->position();
    return Hands(b)->SelectItemInFront(from, cratePos + Vector3{0, 0.5f, 0} - from);
  }));
  ASSERT_TRUE(sim.RunUntil([&] { return OwnerOf(a, crate) == Actor(b) && OwnerOf(c, crate) == Actor(b); }));
  EXPECT_EQ(HandsOf(a, b)->currentItemObject.get(), ObjectOn(a, crate));
  EXPECT_TRUE(ObjectOn(a, crate)->isSelected());
  // A late joiner sees the crate in B's hands.
  Device& d = Builder("d");
  ASSERT_TRUE(Join(d));
  ASSERT_TRUE(match_probe::AllSeeAll(sim, {&a, &b, &c, &d}));
  ASSERT_TRUE(sim.RunUntil([&] { return HandsOf(d, b) && HandsOf(d, b)->currentItemObject; }));
  EXPECT_EQ(HandsOf(d, b)->currentItemObject.get(), ObjectOn(d, crate));

  // B throws it: it flies on B's physics and everyone sees it land where it landed on B.
  Vector3 before = PosOn(b, crate);
  sim.On(b, [&] { Hands(b)->ThrowItem(0.3f); });
  EXPECT_NEAR(sim.On(b, [&] { return ObjectOn(b, crate)->rb->velocity().magnitude(); }), 24.0f, 0.01f);
  sim.Run(FPS);
  EXPECT_GT((PosOn(b, crate) - before).magnitude(), 0.5f);
  ASSERT_TRUE(sim.RunUntil(
      [&] { return sim.On(b, [&] { return ObjectOn(b, crate)->rb->velocity().magnitude(); }) < 0.05f; },
      8 * FPS));
  sim.Run(FPS / 2);
  for (Device* e : {&a, &c, &d}) {
    EXPECT_EQ(HandsOf(*e, b)->currentItemObject.get(), nullptr);
    EXPECT_FALSE(ObjectOn(*e, crate)->isSelected());
    EXPECT_LT((PosOn(*e, crate) - PosOn(b, crate)).magnitude(), NEAR);
  }

  // C forges removals of A's house and of A's character; nothing goes.
  int aCharacter = sim.On(a, [&] { return Ours(a)->ViewId(); });
  sim.On(c, [&] {
    Hands(c)->RemoveObject(house);
    Hands(c)->RemoveObject(aCharacter);
    Network::GetView(house)->RPC("DestroySelfR", RpcTarget::All);
    Network::GetView(aCharacter)->RPC("DestroySelfR", RpcTarget::All);
  });
  sim.Run(30);
  for (Device* e : {&a, &b, &c, &d}) {
    EXPECT_NE(ObjectOn(*e, house), nullptr);
    EXPECT_NE(CharacterOf(*e, a), nullptr);
  }

  // A deletes its pet: gone everywhere.
  sim.On(a, [&] { Hands(a)->RemoveObject(pet); });
  sim.Run(30);
  for (Device* e : {&a, &b, &c, &d}) EXPECT_EQ(ObjectOn(*e, pet), nullptr);

  // C ignores the limit of 4 and spawns three barrels straight away: the master (A) trims the
  // room back to 4, loose objects first, and every device agrees.
  ASSERT_EQ(CountOn(a), 3);
  for (Device* e : {&a, &b, &c, &d}) ArenaOf(*e).maxInvObjectsCount = 4;
  sim.On(c, [&] {
    for (int i = 0; i < 3; ++i)
      Network::Instantiate("Barrel", Ours(c)->transform()->position() + Vector3{float(i), 2, 3},
                           Quaternion::identity(), 0, InventoryTemplates::SpawnData());
  });
  sim.Run(3 * FPS);
  for (Device* e : {&a, &b, &c, &d}) EXPECT_EQ(CountOn(*e), 4);
}

}  // namespace
}  // namespace bf::test
