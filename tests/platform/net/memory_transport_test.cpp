// The in-memory network: latency, reliable order under jitter, sequenced loss of streams,
// disconnects in both directions.
#include <gtest/gtest.h>

#include "platform/net/wire/memory_transport.h"

namespace bf::net {
namespace {

// Exercises the in-memory network on a clock that moves only when a test calls Advance. Each
// endpoint is polled with the callback of its own Inbox, which counts connects and disconnects and
// keeps the channel and first byte of each packet. The callback refers to its Inbox, so the Inbox
// must outlive it, and packets must not be empty.
struct Inbox {
  std::vector<std::pair<Channel, int>> got;  // first byte of each packet
  int connects = 0, disconnects = 0;
  NetEventFn Fn() {
    return [this](const NetEvent& e) {
      if (e.kind == NetEvent::Kind::Connected) connects++;
      if (e.kind == NetEvent::Kind::Disconnected) disconnects++;
      if (e.kind == NetEvent::Kind::Received) got.emplace_back(e.channel, e.data[0]);
    };
  }
};

TEST(MemoryTransport, ReliableStaysInOrderAndStreamsAreSequenced) {
  MemoryNetwork net(3);
  auto server = net.Listen("s");
  auto client = net.Connect("s", {0.05, 0.04, 0.3});
  Inbox s, c;
  // Five steps of 0.05 give the delayed handshake 0.25 of network time to finish.
  for (int i = 0; i < 5; ++i) {
    net.Advance(0.05);
    server->Poll(s.Fn());
    client->Poll(c.Fn());
  }
  ASSERT_EQ(s.connects, 1);
  ASSERT_TRUE(client->IsConnected());
  PeerId peer = 0;
  server->Poll([&](const NetEvent& e) { peer = e.peer; });
  for (int i = 0; i < 200; ++i) {
    // Two hundred values fit in a byte without wrapping, so later packets always carry larger
    // numbers.
    uint8_t b = static_cast<uint8_t>(i);
    client->Send(Channel::Reliable, std::span(&b, 1));
    client->Send(Channel::Stream, std::span(&b, 1));
    net.Advance(0.005);
    server->Poll(s.Fn());
  }
  // Lets packets still under way arrive before anything is counted.
  net.Advance(1.0);
  server->Poll(s.Fn());
  int lastReliable = -1, lastStream = -1, reliable = 0, streams = 0;
  for (auto [ch, v] : s.got) {
    // Each channel is checked against its own last value, starting at -1 so that 0 passes.
    // Strictly greater also rules out duplicates.
    int& last = ch == Channel::Reliable ? lastReliable : lastStream;
    EXPECT_GT(v, last);
    last = v;
    (ch == Channel::Reliable ? reliable : streams)++;
  }
  EXPECT_EQ(reliable, 200);
  EXPECT_LT(streams, 170);  // lost or overtaken
  EXPECT_GT(streams, 40);
}

TEST(MemoryTransport, DisconnectsReachTheOtherSide) {
  MemoryNetwork net;
  auto server = net.Listen("s");
  auto c1 = net.Connect("s");
  auto c2 = net.Connect("s");
  Inbox s, i1, i2;
  net.Advance(0.01);
  server->Poll(s.Fn());
  c1->Poll(i1.Fn());
  c2->Poll(i2.Fn());
  EXPECT_EQ(s.connects, 2);
  // Destroying the endpoint is the disconnect; the other side learns of it after the next Advance
  // and Poll.
  c1.reset();
  net.Advance(0.01);
  server->Poll(s.Fn());
  EXPECT_EQ(s.disconnects, 1);
  server.reset();
  net.Advance(0.01);
  c2->Poll(i2.Fn());
  EXPECT_EQ(i2.disconnects, 1);
  EXPECT_FALSE(c2->IsConnected());
  // Nobody listening: the client hears so at once.
  auto lonely = net.Connect("nowhere");
  Inbox l;
  // No Advance comes before this poll, so the refusal must already be waiting.
  lonely->Poll(l.Fn());
  EXPECT_EQ(l.disconnects, 1);
}

}  // namespace
}  // namespace bf::net
