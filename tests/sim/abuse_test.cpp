// Scenarios with a hand-driven client speaking the wire protocol: streams of views it does not
// own, forged senders, malformed input and floods. None of it may reach or slow the others.
#include <gtest/gtest.h>

#include "sim/sim_components.h"
#include "sim/sim_harness.h"

namespace bf::sim {
namespace {

using namespace bf::net;

// A client without the library: sends what the test writes, records what arrives.
struct RawPeer {
  std::unique_ptr<ClientTransport> transport;
  std::vector<std::pair<MsgType, Bytes>> received;
  bool disconnected = false;
  uint32_t reason = 0;
  int actor = 0;

  void Pump() {
    transport->Poll([this](const NetEvent& e) {
      if (e.kind == NetEvent::Kind::Disconnected) disconnected = true, reason = e.reason;
      if (e.kind != NetEvent::Kind::Received || e.channel != Channel::Reliable) return;
      ForEachMessage(e.data, [this](MsgType t, std::span<const uint8_t> p) {
        received.emplace_back(t, Bytes(p.begin(), p.end()));
        JoinedRoomMsg j;
        if (t == MsgType::JoinedRoom && DecodeMessage(p, j)) actor = j.actor;
      });
    });
  }
  template <class M>
  void Send(const M& m) {
    Bytes p;
    AppendMessage(p, m);
    transport->Send(Channel::Reliable, p);
  }
  void SendBytes(Channel ch, const Bytes& b) { transport->Send(ch, b); }
};

class AbuseTest : public ::testing::Test {
 protected:
  SimHarness sim;
  Device* a = nullptr;
  Device* b = nullptr;
  RawPeer raw;
  int aView = 0;

  void SetUp() override {
    a = &sim.AddDevice("a");
    b = &sim.AddDevice("b");
    ASSERT_TRUE(sim.Connect(*a, "a"));
    ASSERT_TRUE(sim.Connect(*b, "b"));
    ASSERT_TRUE(sim.CreateRoom(*a, "Arena"));
    ASSERT_TRUE(sim.JoinRoom(*b, "Arena"));
    GameObject* p = sim.On(*a, [] { return Network::Instantiate("SimPlayer", {}, Quaternion::identity()); });
    aView = p->GetComponent<NetworkView>()->viewID();
    ASSERT_TRUE(sim.RunUntil([&] { return BView() != nullptr; }));

    raw.transport = sim.RawClient();
    sim.onStep.push_back([this] { raw.Pump(); });
    sim.Run(2);
    HelloMsg hello;
    hello.appId = "brawlfield-test";
    hello.appVersion = "v1";
    hello.nickname = "mallory";
    raw.Send(hello);
    raw.Send(JoinRoomMsg{"Arena", ""});
    ASSERT_TRUE(sim.RunUntil([&] { return raw.actor != 0; }));
  }
  NetworkView* BView() {
    return sim.On(*b, [&] { return Network::GetView(aView); });
  }
  CallRecorder* BRecorder() { return BView()->GetComponent<CallRecorder>(); }
  Bytes RpcArgs(const NetArray& args) {
    Bytes out;
    WireWriter w(out);
    w.Values(args);
    return out;
  }
};

TEST_F(AbuseTest, StreamOfAViewItDoesNotOwnIsIgnored) {
  NetStream fake;
  fake.SendNext(666.0f);
  Bytes packet;
  AppendStreamUp(packet, aView, fake.bytes());
  uint64_t rejectedBefore = sim.server->stats().rejected;
  for (int i = 0; i < 10; ++i) {
    raw.SendBytes(Channel::Stream, packet);
    sim.Step();
  }
  sim.Run(3);
  EXPECT_NE(BView()->GetComponent<StreamedValue>()->value, 666.0f);
  EXPECT_EQ(BView()->GetComponent<StreamedValue>()->lastSender, sim.ClientOf(*a).localActor());
  EXPECT_GE(sim.server->stats().rejected, rejectedBefore + 10);
}

TEST_F(AbuseTest, SenderIsTheServerStampNeverTheClaim) {
  // A relayed-call message written by a client, claiming to come from a: unknown from clients.
  RpcRelayMsg forged;
  forged.sender = sim.ClientOf(*a).localActor();
  forged.viewId = aView;
  forged.method = "Mark";
  forged.args = RpcArgs({NetValue(1)});
  raw.Send(forged);
  // A genuine call whose arguments pretend to be from a: delivered, stamped with mallory.
  RpcMsg call;
  call.viewId = aView;
  call.method = "Hit";
  call.target = RpcTarget::Others;
  call.args = RpcArgs({NetValue(sim.ClientOf(*a).localActor())});
  raw.Send(call);
  sim.Run(4);
  ASSERT_EQ(BRecorder()->calls.size(), 1u);
  EXPECT_EQ(BRecorder()->calls[0].method, "Hit");
  EXPECT_EQ(BRecorder()->calls[0].sender, raw.actor);
  EXPECT_GE(sim.server->stats().malformed, 1u);
  // Destroying or taking a's object is refused as well.
  raw.Send(DestroyMsg{{aView}});
  raw.Send(TransferOwnershipMsg{aView, raw.actor});
  sim.Run(4);
  ASSERT_NE(BView(), nullptr);
  EXPECT_EQ(BView()->ownerActorNr(), sim.ClientOf(*a).localActor());
}

TEST_F(AbuseTest, MalformedInputIsDroppedAndARepeatOffenderDisconnected) {
  const Bytes cases[] = {
      {},                                     // empty
      {99},                                   // wrong version
      {PROTOCOL_VERSION, 14, 200},            // length past the end
      {PROTOCOL_VERSION, 14, 2, 0xff, 0xff},  // remote call with a broken varint
      {PROTOCOL_VERSION, 250, 0},             // unknown type
      {PROTOCOL_VERSION, 14, 3, 1, 0, 9},     // unknown remote-call target
  };
  uint64_t before = sim.server->stats().malformed;
  for (const Bytes& c : cases) raw.SendBytes(Channel::Reliable, c);
  raw.SendBytes(Channel::Stream, {PROTOCOL_VERSION, 0x80});
  sim.Run(3);
  EXPECT_GE(sim.server->stats().malformed, before + 7);
  EXPECT_FALSE(raw.disconnected);
  for (int i = 0; i < 60 && !raw.disconnected; ++i) {
    raw.SendBytes(Channel::Reliable, cases[4]);
    sim.Step();
  }
  sim.Run(3);
  EXPECT_TRUE(raw.disconnected);
  EXPECT_EQ(raw.reason, static_cast<uint32_t>(DisconnectReason::Abuse));
  EXPECT_EQ(sim.ClientOf(*b).room()->playerCount(), 2);  // mallory is gone, a and b carry on
}

TEST_F(AbuseTest, FloodFromOneClientLeavesTheOthersLatencyUnharmed) {
  auto roundTrip = [&](int tag) {
    size_t before = BRecorder()->calls.size();
    sim.On(*a, [&] { Network::GetView(aView)->RPC("Tag", RpcTarget::Others, tag); });
    int frames = 0;
    while (frames < 60) {
      sim.Step();
      ++frames;
      auto& calls = BRecorder()->calls;
      bool arrived = false;
      for (size_t i = before; i < calls.size(); ++i) arrived |= calls[i].method == "Tag";
      if (arrived) break;
    }
    return frames;
  };
  int baseline = roundTrip(1);
  RpcMsg spam;
  spam.viewId = aView;
  spam.method = "Ping";
  spam.target = RpcTarget::Others;
  spam.args = RpcArgs({NetValue(0)});
  Bytes burst;
  for (int i = 0; i < 3000; ++i) AppendMessage(burst, spam);
  sim.onStep.push_back([&] {
    if (!raw.disconnected) raw.SendBytes(Channel::Reliable, burst);
  });
  int during = roundTrip(2);
  EXPECT_EQ(during, baseline);
  sim.Run(30);
  size_t pings = 0;
  for (auto& c : BRecorder()->calls) pings += c.method == "Ping";
  // Only what fits the flooder's rate got through, and the flooder was cut off.
  EXPECT_LE(pings, 700u);
  EXPECT_TRUE(raw.disconnected);
  EXPECT_EQ(roundTrip(3), baseline);
}

}  // namespace
}  // namespace bf::sim
