// Scenarios of networked objects: spawns with instantiation data, the replay for late joiners,
// a leaver's objects, ownership requests, remote-call order, streams and shared scenes.
#include <gtest/gtest.h>

#include "platform/core/scene_manager.h"
#include "platform/core/templates.h"
#include "platform/net/network_transform_sync.h"
#include "sim/sim_components.h"
#include "sim/sim_harness.h"

namespace bf::sim {
namespace {

// Two connected players share the room "Arena". Since a creates it, a is the master client in the
// tests below. Calls on Network depend on which device is current, so they go through sim.On.
class ObjectsTest : public ::testing::Test {
 protected:
  SimHarness sim;
  Device* a = nullptr;
  Device* b = nullptr;

  void SetUp() override {
    a = &Player("a");
    b = &Player("b");
    ASSERT_TRUE(sim.CreateRoom(*a, "Arena"));
    ASSERT_TRUE(sim.JoinRoom(*b, "Arena"));
  }
  // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
  // returns a reference. A failed connection is therefore reported, and the test goes on.
  Device& Player(const std::string& name, net::LinkSettings link = {}) {
    Device& d = sim.AddDevice(name, link);
    EXPECT_TRUE(sim.Connect(d, name));
    return d;
  }
  // The fixed position lets the first test compare the copy on the other device with a known
  // value.
  GameObject* Spawn(Device& d, const std::string& tmpl, NetArray data = {}) {
    return sim.On(d, [&] { return Network::Instantiate(tmpl, {1, 2, 3}, Quaternion::identity(), 0, data); });
  }
  // Gives null while the device has no such view, which makes it usable as a condition for
  // RunUntil and as proof that an object is gone.
  NetworkView* View(Device& d, int id) {
    return sim.On(d, [&] { return Network::GetView(id); });
  }
  // A null view gives a null recorder, but callers dereference the result, so they first make sure
  // that the view exists.
  static CallRecorder* Recorder(NetworkView* v) { return v ? v->GetComponent<CallRecorder>() : nullptr; }
};

TEST_F(ObjectsTest, SpawnCarriesDataBeforeAwakeAndDestroyReachesEveryone) {
  GameObject* mine = Spawn(*a, "SimPlayer", {NetValue("Boss"), NetValue(1), NetValue(3)});
  ASSERT_NE(mine, nullptr);
  int id = mine->GetComponent<NetworkView>()->viewID();
  // Ids are handed out in blocks per actor, so dividing by the block size gives the actor who
  // spawned the object.
  EXPECT_EQ(id / net::VIEW_ID_BLOCK, sim.ClientOf(*a).localActor());
  ASSERT_TRUE(sim.RunUntil([&] { return View(*b, id) != nullptr; }));
  NetworkView* clone = View(*b, id);
  // The same question has a different answer on each device, so isMine must be asked with the
  // right device current.
  EXPECT_FALSE(sim.On(*b, [&] { return clone->isMine(); }));
  EXPECT_TRUE(sim.On(*a, [&] { return mine->GetComponent<NetworkView>()->isMine(); }));
  // The recorder noted these values in its Awake, so the id and the data must be attached to the
  // copy before its components wake.
  EXPECT_EQ(Recorder(clone)->viewIdAtAwake, id);
  EXPECT_EQ(NetValue(Recorder(clone)->dataAtAwake).ToString(), "[\"Boss\", 1, 3]");
  EXPECT_EQ(clone->transform()->position(), Vector3(1, 2, 3));

  // Several views on one template: child views get their own ids, in hierarchy order.
  GameObject* car = Spawn(*a, "SimCar");
  auto carViews = car->GetComponentsInChildren<NetworkView>();
  ASSERT_EQ(carViews.size(), 2u);
  int carId = carViews[0]->viewID(), turretId = carViews[1]->viewID();
  EXPECT_EQ(turretId, carId + 1);
  // The turret has the higher id of the two, and its arrival on b shows that the child view was
  // registered there and not just the root.
  ASSERT_TRUE(sim.RunUntil([&] { return View(*b, turretId) != nullptr; }));

  // Only the owner destroys; b's attempt changes nothing.
  sim.On(*b, [&] { Network::Destroy(clone->gameObject()); });
  // A refused request leaves no event to wait for, so a few steps are run to give a wrongly
  // accepted one time to take effect.
  sim.Run(3);
  EXPECT_NE(View(*a, id), nullptr);
  sim.On(*a, [&] { Network::Destroy(car); });
  // Destroying the root has to remove the child view as well; the turret is checked on both
  // devices below.
  ASSERT_TRUE(sim.RunUntil([&] { return View(*b, carId) == nullptr; }));
  sim.Run(2);
  EXPECT_EQ(View(*b, turretId), nullptr);
  EXPECT_EQ(View(*a, turretId), nullptr);
}

TEST_F(ObjectsTest, LateJoinerReplaysSpawnsAndBufferedCallsInOrder) {
  GameObject* p = Spawn(*a, "SimPlayer", {NetValue(7)});
  auto* view = p->GetComponent<NetworkView>();
  sim.On(*a, [&] {
    view->RPC("Mark", RpcTarget::AllBuffered, 1);
    view->RPC("Ping", RpcTarget::Others, 99);  // not buffered: not replayed
    view->RPC("Mark", RpcTarget::OthersBuffered, 2);
    view->RPC("Tag", RpcTarget::AllBuffered, std::string("x"));
  });
  GameObject* q = Spawn(*b, "SimPlayer");
  int qid = q->GetComponent<NetworkView>()->viewID();
  // A second object with another sender shows that the replay returns each buffered call to its
  // own view.
  sim.On(*b, [&] { q->GetComponent<NetworkView>()->RPC("Hit", RpcTarget::AllBuffered, 5.5f); });
  // The calls must have reached the server before the late player joins; otherwise they could
  // arrive live instead of from the buffer.
  sim.Run(5);

  Device& late = Player("late");
  ASSERT_TRUE(sim.JoinRoom(late, "Arena"));
  sim.Run(3);
  NetworkView* lateView = View(late, view->viewID());
  ASSERT_NE(lateView, nullptr);
  // Both buffered kinds are replayed, in sending order, and Ping is missing because it was not
  // buffered. The sender's own list further down lacks Mark[2], since that call went to the others
  // only.
  EXPECT_EQ(Recorder(lateView)->Methods(), (std::vector<std::string>{"Mark[1]", "Mark[2]", "Tag[\"x\"]"}));
  // A replayed call keeps the actor who first made it.
  for (auto& call : Recorder(lateView)->calls) EXPECT_EQ(call.sender, sim.ClientOf(*a).localActor());
  ASSERT_NE(View(late, qid), nullptr);
  EXPECT_EQ(Recorder(View(late, qid))->Methods(), std::vector<std::string>{"Hit[5.5f]"});
  // The sender ran its "all" calls too, when the server echoed them.
  EXPECT_EQ(Recorder(view)->Methods(), (std::vector<std::string>{"Mark[1]", "Tag[\"x\"]"}));
}

TEST_F(ObjectsTest, CallsFromAwakeOfASpawnReachEveryDeviceAfterTheSpawn) {
  GameObject* w = Spawn(*a, "SimWaker");
  ASSERT_NE(w, nullptr);
  auto views = w->GetComponentsInChildren<NetworkView>();
  ASSERT_EQ(views.size(), 2u);
  sim.Run(5);
  Device& late = Player("late");
  ASSERT_TRUE(sim.JoinRoom(late, "Arena"));
  sim.Run(3);
  // A call that reached b ahead of its spawn would find no view and be counted as ignored, so zero
  // shows that the spawn went first.
  EXPECT_EQ(sim.ClientOf(*b).stats.ignored, 0u);
  for (NetworkView* v : views) {
    int id = v->viewID();
    // Each view sends its own id from Awake, so a call delivered to the wrong one of the two views
    // shows up as a wrong number.
    std::string mark = "Mark[" + std::to_string(id) + "]";
    EXPECT_EQ(Recorder(v)->Methods(), (std::vector<std::string>{mark, "Tag[\"awake\"]"})) << id;
    ASSERT_NE(View(*b, id), nullptr) << id;
    EXPECT_EQ(Recorder(View(*b, id))->Methods(), (std::vector<std::string>{mark, "Tag[\"awake\"]"})) << id;
    ASSERT_NE(View(late, id), nullptr) << id;
    // The late joiner gets Tag but not Mark: of the two calls made in Awake, only Tag is buffered.
    EXPECT_EQ(Recorder(View(late, id))->Methods(), std::vector<std::string>{"Tag[\"awake\"]"}) << id;
  }
}

TEST_F(ObjectsTest, LeaverObjectsAndBufferedCallsVanishEverywhere) {
  Device& c = Player("c");
  ASSERT_TRUE(sim.JoinRoom(c, "Arena"));
  GameObject* bp = Spawn(*b, "SimPlayer");
  int bid = bp->GetComponent<NetworkView>()->viewID();
  GameObject* ap = Spawn(*a, "SimPlayer");
  int aid = ap->GetComponent<NetworkView>()->viewID();
  // All copies must exist before b calls and leaves; otherwise a missing view later could mean
  // that it had never arrived.
  ASSERT_TRUE(sim.RunUntil([&] { return View(c, bid) && View(c, aid) && View(*b, aid); }));
  // The caller is b but the view is a's. This separates the two rules: the object stays with its
  // owner, while the buffered call goes with its sender.
  sim.On(*b, [&] { View(*b, aid)->RPC("Mark", RpcTarget::AllBuffered, 1); });
  ASSERT_TRUE(sim.RunUntil([&] { return !Recorder(View(c, aid))->calls.empty(); }));

  sim.On(*b, [] { Network::LeaveRoom(); });
  ASSERT_TRUE(sim.RunUntil([&] { return !View(c, bid) && !View(*a, bid); }));
  EXPECT_NE(View(c, aid), nullptr);
  sim.Run(2);
  // The leaver itself must drop its object too, not just the players who remain.
  EXPECT_EQ(sim.On(*b, [&] { return Network::GetView(bid); }), nullptr);

  Device& late = Player("late");
  ASSERT_TRUE(sim.JoinRoom(late, "Arena"));
  sim.Run(3);
  EXPECT_EQ(View(late, bid), nullptr);
  ASSERT_NE(View(late, aid), nullptr);
  EXPECT_TRUE(Recorder(View(late, aid))->calls.empty());  // the leaver's buffered call went with it
}

TEST_F(ObjectsTest, OwnershipPassesOnRequestAndStreamsFollowTheOwner) {
  GameObject* p = Spawn(*a, "SimPlayer");
  auto* view = p->GetComponent<NetworkView>();
  int id = view->viewID();
  int requests = 0;
  // The request is answered on the owner's side: a's view raises the event and the handler there
  // passes the object on. The requester does not become owner by asking.
  view->ownershipRequested.Subscribe([&](NetworkView* v, NetPlayer who) {
    requests++;
    v->TransferOwnership(who.actorNumber);  // the game grants every request
  });
  std::vector<int> previousOnB;
  ASSERT_TRUE(sim.RunUntil([&] { return View(*b, id) != nullptr; }));
  NetworkView* clone = View(*b, id);
  clone->ownershipTransferred.Subscribe(
      [&](NetworkView*, NetPlayer prev) { previousOnB.push_back(prev.actorNumber); });

  // Nothing is sent by hand: the owner's view streams the component's value, so setting it is
  // enough. 4 and 9 are exact as floats, so comparing with == works.
  p->GetComponent<StreamedValue>()->value = 4.0f;
  ASSERT_TRUE(sim.RunUntil([&] { return clone->GetComponent<StreamedValue>()->value == 4.0f; }));
  EXPECT_EQ(clone->GetComponent<StreamedValue>()->lastSender, sim.ClientOf(*a).localActor());

  sim.On(*b, [&] { clone->RequestOwnership(); });
  // RunUntil evaluates its condition outside any one device, so the question is wrapped in sim.On
  // for b.
  ASSERT_TRUE(sim.RunUntil([&] { return sim.On(*b, [&] { return clone->isMine(); }); }));
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(previousOnB, std::vector<int>{sim.ClientOf(*a).localActor()});
  sim.Run(2);
  EXPECT_FALSE(sim.On(*a, [&] { return view->isMine(); }));
  EXPECT_EQ(view->ownerActorNr(), sim.ClientOf(*b).localActor());

  // Now b streams and a reads.
  clone->GetComponent<StreamedValue>()->value = 9.0f;
  // Until b's stream arrives, a's copy still holds the 4 it was given above, so a 9 here can only
  // have come from the new owner.
  ASSERT_TRUE(sim.RunUntil([&] { return p->GetComponent<StreamedValue>()->value == 9.0f; }));
  EXPECT_EQ(p->GetComponent<StreamedValue>()->lastSender, sim.ClientOf(*b).localActor());

  // A late joiner learns today's owner.
  Device& late = Player("late");
  ASSERT_TRUE(sim.JoinRoom(late, "Arena"));
  sim.Run(3);
  // The id still lies in a's block, so the owner cannot be worked out from it; the joiner must be
  // told that it is b now.
  EXPECT_EQ(View(late, id)->ownerActorNr(), sim.ClientOf(*b).localActor());
}

TEST_F(ObjectsTest, CallsToAllRunInOneOrderOnEveryDeviceWithServerStampedSender) {
  GameObject* p = Spawn(*a, "SimPlayer");
  int id = p->GetComponent<NetworkView>()->viewID();
  ASSERT_TRUE(sim.RunUntil([&] { return View(*b, id) != nullptr; }));
  // Both players call within the same step, so which call comes first is left open. The test asks
  // only that both devices agree on the order, with 5 + 5 = 10 calls on each.
  for (int i = 0; i < 5; ++i) {
    sim.On(*a, [&] { View(*a, id)->RPC("Mark", RpcTarget::All, 100 + i); });
    sim.On(*b, [&] { View(*b, id)->RPC("Mark", RpcTarget::All, 200 + i); });
    sim.Step();
  }
  sim.Run(5);
  // These are copies, so the Ping sent further down does not change the lists being compared.
  auto onA = Recorder(View(*a, id))->calls, onB = Recorder(View(*b, id))->calls;
  ASSERT_EQ(onA.size(), 10u);
  ASSERT_EQ(onB.size(), 10u);
  for (size_t i = 0; i < onA.size(); ++i) {
    EXPECT_EQ(onA[i].args, onB[i].args);
    EXPECT_EQ(onA[i].sender, onB[i].sender);
    // The arguments are recorded as text, such as "[103]", so the character at index 1 is the
    // first digit: '1' marks a call by a and '2' one by b.
    int expectedSender =
        onA[i].args[1] == '1' ? sim.ClientOf(*a).localActor() : sim.ClientOf(*b).localActor();
    EXPECT_EQ(onA[i].sender, expectedSender);
  }
  // To the master client: only a (the master) runs it.
  sim.On(*b, [&] { View(*b, id)->RPC("Ping", RpcTarget::MasterClient, 1); });
  sim.Run(4);
  EXPECT_EQ(Recorder(View(*a, id))->calls.back().method, "Ping");
  // The last call on b is still a Mark: the sender does not run a call aimed at the master.
  EXPECT_NE(Recorder(View(*b, id))->calls.back().method, "Ping");
}

TEST_F(ObjectsTest, TypedHandlersReceiveArgumentsThatFit) {
  GameObject* p = Spawn(*a, "SimPlayer");
  int id = p->GetComponent<NetworkView>()->viewID();
  ASSERT_TRUE(sim.RunUntil([&] { return View(*b, id) != nullptr; }));
  NetworkView* clone = View(*b, id);
  float damage = 0;
  int from = 0, senderActor = 0, byteCalls = 0;
  std::vector<int> list;
  Vector3 pos;
  // The handler's parameter types decide which arguments fit. The trailing NetMessageInfo is not
  // among the arguments sent; it is filled in on arrival and carries the sender.
  clone->RegisterRPC("DamageRPC", clone, [&](float dmg, int who, const NetMessageInfo& info) {
    damage = dmg, from = who, senderActor = info.sender.actorNumber;
  });
  clone->RegisterRPC("ThrowGrenadeEvR", clone, [&](Vector3 at, Vector3, uint8_t) { pos = at, byteCalls++; });
  clone->RegisterRPC("ListR", clone, [&](std::vector<int> v) { list = v; });
  sim.On(*a, [&] {
    auto* v = p->GetComponent<NetworkView>();
    v->RPC("DamageRPC", RpcTarget::Others, 12.5f, 1001);
    // This call comes after the good one on purpose: had it been run, it would have replaced 1001
    // with 1 in from.
    v->RPC("DamageRPC", RpcTarget::Others, std::string("wrong"), 1);  // fits no handler: skipped
    v->RPC("ThrowGrenadeEvR", RpcTarget::Others, Vector3(1, 2, 3), Vector3(0, 0, 1), uint8_t{2});
    v->RPC("ListR", RpcTarget::Others, std::vector<int>{3, 4});
  });
  sim.Run(4);
  EXPECT_FLOAT_EQ(damage, 12.5f);
  EXPECT_EQ(from, 1001);
  EXPECT_EQ(senderActor, sim.ClientOf(*a).localActor());
  EXPECT_EQ(pos, Vector3(1, 2, 3));
  EXPECT_EQ(byteCalls, 1);
  EXPECT_EQ(list, (std::vector<int>{3, 4}));
}

TEST_F(ObjectsTest, TransformSyncFollowsTheOwnerThroughLoss) {
  // A harness of its own gives both players the poor link; the fixture's a and b take no part.
  SimHarness lossy;
  net::LinkSettings link{0.03, 0.01, 0.2};
  Device& x = lossy.AddDevice("x", link);
  Device& y = lossy.AddDevice("y", link);
  ASSERT_TRUE(lossy.Connect(x, "x"));
  ASSERT_TRUE(lossy.Connect(y, "y"));
  ASSERT_TRUE(lossy.CreateRoom(x, "R"));
  ASSERT_TRUE(lossy.JoinRoom(y, "R"));
  GameObject* car = lossy.On(x, [] {
    return Network::Instantiate("SimCar", {0, 0, 0}, Quaternion::identity());
  });
  int id = car->GetComponent<NetworkView>()->viewID();
  // Each step moves the car by 0.05 and turns it by 1 degree, so it ends at x = 5.95 and 119
  // degrees.
  for (int i = 0; i < 120; ++i) {
    car->transform()->SetPosition({i * 0.05f, 0, 0});
    car->transform()->SetRotation(Quaternion::Euler(0, i * 1.0f, 0));
    lossy.Step();
  }
  // The car stands still during these steps, so the copy can catch up despite lost packets. The
  // tolerances below equal one step of movement, so a copy that stopped even a few steps short
  // would fail.
  lossy.Run(30);
  NetworkView* clone = lossy.On(y, [&] { return Network::GetView(id); });
  ASSERT_NE(clone, nullptr);
  EXPECT_NEAR(clone->transform()->position().x, car->transform()->position().x, 0.05f);
  EXPECT_LT(Quaternion::Angle(clone->transform()->rotation(), car->transform()->rotation()), 1.0f);
}

TEST_F(ObjectsTest, JoinersLoadTheRoomSceneBeforeItsObjectsArrive) {
  static int built = 0;
  SceneManager::Register("SimArena", [] {
    built++;
    GameObject* marker = GameObject::Create("ArenaMarker");
    auto* v = marker->AddComponent<NetworkView>();
    // Each device builds the scene for itself and no spawn is sent for it, so a fixed id is what
    // makes the markers on different devices the same networked object.
    v->SetSceneViewID(5);
    marker->AddComponent<CallRecorder>();
  });
  // Only a asks for the scene; b has to follow without a call of its own.
  sim.On(*a, [] { Network::LoadLevel("SimArena"); });
  sim.Run(3);
  EXPECT_EQ(sim.On(*a, [] { return SceneManager::ActiveSceneName(); }), "SimArena");
  EXPECT_EQ(sim.On(*b, [] { return SceneManager::ActiveSceneName(); }), "SimArena");
  GameObject* p = Spawn(*a, "SimPlayer");
  int id = p->GetComponent<NetworkView>()->viewID();
  sim.On(*a, [&] { View(*a, 5)->RPC("Mark", RpcTarget::AllBuffered, 1); });
  sim.Run(3);

  Device& late = Player("late");
  ASSERT_TRUE(sim.JoinRoom(late, "Arena"));
  sim.Run(4);
  EXPECT_EQ(sim.On(late, [] { return SceneManager::ActiveSceneName(); }), "SimArena");
  // The spawn arrived after the scene was built, so the scene change did not take it away.
  EXPECT_NE(View(late, id), nullptr);
  ASSERT_NE(View(late, 5), nullptr);
  // The buffered call could be replayed only because view 5 already existed, which means that the
  // scene was built before the replay reached it.
  EXPECT_EQ(Recorder(View(late, 5))->Methods(), std::vector<std::string>{"Mark[1]"});
  // Scene views belong to the room: the master acts for them.
  EXPECT_TRUE(sim.On(*a, [&] { return View(*a, 5)->isMine(); }));
  EXPECT_FALSE(sim.On(late, [&] { return View(late, 5)->isMine(); }));
}

}  // namespace
}  // namespace bf::sim
