// ENet on a bad line, through a relay on loopback that loses datagrams both ways: a connection
// carries every reliable message, in order, without being dropped, and a peer that falls
// silent is still let go after its keep-alive.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "e2e/lossy_relay.h"
#include "platform/net/wire/enet_transport.h"

namespace bf::net {
namespace {

// Drives an ENet server and client from one thread, with a relay between them that can drop
// datagrams. Line builds the three, and its Run polls and flushes both ends in turn, recording
// connections, drops and received bytes in fields that the tests read. Nothing moves outside Run,
// so even a plain pause has to go through it.
double Seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Members are destroyed in reverse order: the client goes first, then the relay, then the server
// it forwards to.
struct Line {
  Line(double loss) {
    std::string error;
    server = CreateEnetServer({}, &error, &port);
    EXPECT_TRUE(server) << error;
    relay = std::make_unique<test::LossyRelay>(port, loss, 11);
    std::string address = relay->address();
    client = CreateEnetClient(
        "127.0.0.1", static_cast<uint16_t>(std::stoi(address.substr(address.rfind(':') + 1))), &error);
    EXPECT_TRUE(client) << error;
  }
  // Polls both ends (the client only while `clientAlive`) until `done` or `seconds` pass.
  bool Run(const std::function<bool()>& done, double seconds, bool clientAlive = true) {
    double end = Seconds() + seconds;
    while (Seconds() < end && !done()) {
      server->Poll([&](const NetEvent& e) { OnServer(e); });
      server->Flush();
      // Leaving the client unpolled makes it silent without closing it: it answers nothing and
      // sends no goodbye.
      if (clientAlive) {
        client->Poll([&](const NetEvent& e) {
          if (e.kind == NetEvent::Kind::Disconnected) clientDropped = true;
        });
        client->Flush();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  void OnServer(const NetEvent& e) {
    if (e.kind == NetEvent::Kind::Connected) peer = e.peer, connected = true;
    if (e.kind == NetEvent::Kind::Disconnected) serverDropped = true;
    // Packets on other channels or of another size are ignored, so received holds just the test's
    // one-byte messages in order of arrival.
    if (e.kind == NetEvent::Kind::Received && e.channel == Channel::Reliable && e.data.size() == 1)
      received.push_back(e.data[0]);
  }

  uint16_t port = 0;
  std::unique_ptr<ServerTransport> server;
  std::unique_ptr<test::LossyRelay> relay;
  std::unique_ptr<ClientTransport> client;
  PeerId peer = 0;
  bool connected = false, serverDropped = false, clientDropped = false;
  std::vector<uint8_t> received;
};

TEST(EnetLossyLine, EveryReliableMessageArrivesInOrderAndNobodyIsDropped) {
  Line line(0.3);
  ASSERT_TRUE(line.Run([&] { return line.connected && line.client->IsConnected(); }, 10));
  line.server->SetPeerTimeout(line.peer, 38);
  constexpr int MESSAGES = 500;
  for (int i = 0; i < MESSAGES; ++i) {
    // The number wraps at 256, so message 300 carries 44; the check at the end applies the same
    // cast.
    uint8_t byte = static_cast<uint8_t>(i);
    line.client->Send(Channel::Reliable, std::span<const uint8_t>(&byte, 1));
    // The condition never holds, so this simply keeps both ends working for about 10 ms between
    // sends.
    line.Run([] { return false; }, 0.01);
    ASSERT_FALSE(line.serverDropped || line.clientDropped) << "after " << i << " messages";
  }
  ASSERT_TRUE(line.Run([&] { return line.received.size() >= MESSAGES; }, 20)) << line.received.size();
  EXPECT_FALSE(line.serverDropped || line.clientDropped);
  for (int i = 0; i < MESSAGES; ++i) ASSERT_EQ(line.received[i], static_cast<uint8_t>(i)) << i;
  // Without this, a relay that lost nothing would let the test pass while proving nothing about
  // loss.
  EXPECT_GT(line.relay->dropped(), 0u);
}

TEST(EnetLossyLine, APeerThatFallsSilentIsLetGoAfterItsKeepAlive) {
  Line line(0.0);
  ASSERT_TRUE(line.Run([&] { return line.connected && line.client->IsConnected(); }, 10));
  line.server->SetPeerTimeout(line.peer, 1);
  double since = Seconds();
  ASSERT_TRUE(line.Run([&] { return line.serverDropped; }, 10, false));
  // The wait above allows 10 seconds, so this tighter bound is what ties the drop to the
  // keep-alive of 1.
  EXPECT_LT(Seconds() - since, 4.0);
}

}  // namespace
}  // namespace bf::net
