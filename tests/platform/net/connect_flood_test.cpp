// Connection floods: forged connection requests that never finish their handshake. The gate
// limits each source address; a player from another address gets in during the flood.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/device.h"
#include "platform/net/network.h"
#include "platform/net/wire/connect_gate.h"
#include "server/server_runner.h"

namespace bf {
namespace {

TEST(ConnectGate, EachSourceGetsItsBurstThenItsRate) {
  net::ConnectGate gate({.perSecond = 10, .burst = 4, .maxSources = 3});
  const uint32_t a = 1, b = 2;
  int admitted = 0;
  for (int i = 0; i < 10; ++i) admitted += gate.Admit(a, 0.0);
  EXPECT_EQ(admitted, 4) << "the burst";
  EXPECT_TRUE(gate.Admit(b, 0.0)) << "another address has its own";
  EXPECT_FALSE(gate.Admit(a, 0.05)) << "half a token";
  EXPECT_TRUE(gate.Admit(a, 0.1)) << "one token a tenth of a second";
  EXPECT_FALSE(gate.Admit(a, 0.1));
  EXPECT_EQ(gate.refused(), 8u);
  // Very many addresses keep the table bounded; the quiet ones are forgotten first.
  for (uint32_t s = 10; s < 20; ++s) EXPECT_TRUE(gate.Admit(s, 5.0 + s));
  EXPECT_LE(gate.trackedSources(), 3u);
  EXPECT_TRUE(net::ConnectGate({.perSecond = 0}).Admit(a, 0.0)) << "0: no limit";
}

// Sends forged connection requests from 127.0.0.2 at `perSecond` until `stop`: each a fresh
// ENet handshake that is never answered.
void Flood(uint16_t port, int perSecond, const std::atomic<bool>& stop, std::atomic<int>& sent) {
  ENetAddress from{};
  enet_address_set_host_ip(&from, "127.0.0.2");
  ENetHost* host = enet_host_create(&from, 64, 2, 0, 0);
  ASSERT_NE(host, nullptr) << "cannot bind 127.0.0.2";
  ENetAddress to{};
  enet_address_set_host_ip(&to, "127.0.0.1");
  to.port = port;
  const auto start = std::chrono::steady_clock::now();
  while (!stop) {
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    while (sent < elapsed * perSecond) {
      ENetPeer* peer = enet_host_connect(host, &to, 2, 0);
      if (!peer) break;
      enet_host_flush(host);
      enet_peer_reset(peer);  // forget it: the server's answer goes unheard
      ++sent;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  enet_host_destroy(host);
}

TEST(ConnectFlood, APlayerGetsInDuringTenThousandForgedRequestsASecond) {
  enet_initialize();
  server::EmbeddedServer embedded;
  server::ServerConfig quiet;
  quiet.log = [](int, const std::string&) {};
  std::string error;
  ASSERT_TRUE(embedded.Start(0, &error, quiet)) << error;
  std::atomic<bool> stop{false};
  std::atomic<int> sent{0};
  std::thread flood(Flood, embedded.port(), 10000, std::cref(stop), std::ref(sent));
  // Long enough for the flood to fill every peer slot the server has, were it let through.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));

  Device player(DeviceOptions{"player"});
  NetworkClient* client = nullptr;
  {
    Device::Scope scope(player);
    client = &player.GetOrAddSystem<NetworkClient>();
    ConnectSettings s;
    s.appId = "brawlfield-test";
    s.appVersion = "v1";
    s.serverAddress = "127.0.0.1:" + std::to_string(embedded.port());
    ASSERT_TRUE(Network::ConnectUsingSettings(s));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!client->isConnected() && std::chrono::steady_clock::now() < deadline) {
    player.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const bool connected = client->isConnected();
  stop = true;
  flood.join();
  EXPECT_TRUE(connected) << "locked out by " << sent << " forged requests";
  EXPECT_GT(sent, 10000) << "the flood did not reach its rate";
}

}  // namespace
}  // namespace bf
