// A room's traffic leaves the server at each player's own pace: what arrives in between shares
// a datagram, in order, and nothing waits longer than one interval.
#include <gtest/gtest.h>

#include "sim/sim_components.h"
#include "sim/sim_harness.h"

namespace bf::sim {
namespace {

TEST(PeerPacing, CallsBetweenSendsShareOnePacketInOrder) {
  RegisterSimTemplates();
  server::ServerConfig config;
  config.peerSendRate = 10;  // every 6th frame at 60 frames a second
  SimHarness sim(config);
  Device& a = sim.AddDevice("a");
  Device& b = sim.AddDevice("b");
  ASSERT_TRUE(sim.Connect(a, "a") && sim.Connect(b, "b"));
  ASSERT_TRUE(sim.CreateRoom(a, "Arena") && sim.JoinRoom(b, "Arena"));
  GameObject* p = sim.On(a, [] { return Network::Instantiate("SimPlayer", {}, Quaternion::identity()); });
  int view = p->GetComponent<NetworkView>()->viewID();
  auto recorder = [&]() -> CallRecorder* {
    NetworkView* v = sim.On(b, [&] { return Network::GetView(view); });
    return v ? v->GetComponent<CallRecorder>() : nullptr;
  };
  ASSERT_TRUE(sim.RunUntil([&] { return recorder() != nullptr; }));
  sim.Run(60);  // past the burst of clock pings after connecting

  uint64_t packetsBefore = sim.ClientOf(b).stats.packetsIn;
  int worstWait = 0;
  std::vector<int> sentAt;
  for (int frame = 0; frame < 30; ++frame) {
    sim.On(a, [&] { Network::GetView(view)->RPC("Tag", RpcTarget::Others, frame); });
    sentAt.push_back(frame);
    size_t before = recorder()->calls.size();
    sim.Step();
    for (size_t i = before; i < recorder()->calls.size(); ++i)
      worstWait = std::max(worstWait, frame - sentAt[i]);
  }
  ASSERT_TRUE(sim.RunUntil([&] { return recorder()->calls.size() == 30; }, 20));
  for (int i = 0; i < 30; ++i) EXPECT_EQ(recorder()->calls[i].args, "[" + std::to_string(i) + "]");
  // 30 calls in half a second at 10 sends a second: about 5 sends (each a reliable packet and
  // one of the view's stream), not 30 of each.
  EXPECT_LE(sim.ClientOf(b).stats.packetsIn - packetsBefore, 16u);
  EXPECT_LE(worstWait, 7);  // one interval (6 frames) and the frame it was read in
}

}  // namespace
}  // namespace bf::sim
