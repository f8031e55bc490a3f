// Players over the in-memory network around one RoomServer, all in the room "Arena": what
// each is sent on the stream channel is recorded, and the test steps the clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/wire/memory_transport.h"
#include "platform/net/wire/wire_messages.h"
#include "server/room_server.h"

namespace bf::server {

// Connects three players to one RoomServer over an in-memory network and keeps what each is sent
// for the tests to read. Start builds the server and brings the players into the room one after
// another; from then on a test sends through a player and calls Run to carry the traffic. Run has
// each player Pump its arrivals, which are sorted by channel and message type into stream samples,
// remote calls and the actor number given on joining.
struct RelayPlayer {
  std::unique_ptr<net::ClientTransport> link;
  int32_t actor = 0;
  struct Update {
    int32_t sender = 0, viewId = 0;
    uint8_t value = 0;  // the sample's first byte
  };
  std::vector<Update> streamed;
  std::vector<std::string> calls;  // the methods of the remote calls relayed to it, in order

  void Pump() {
    link->Poll([this](const net::NetEvent& e) {
      if (e.kind != net::NetEvent::Kind::Received) return;
      if (e.channel == net::Channel::Stream) {
        double serverTime = 0;
        net::ForEachStreamDown(e.data, serverTime, [this](const net::StreamEntry& s) {
          // A sample with no bytes is recorded as 0, so it looks the same as one whose first byte
          // is 0.
          streamed.push_back({s.sender, s.viewId, s.data.empty() ? uint8_t(0) : s.data[0]});
        });
        return;
      }
      net::ForEachMessage(e.data, [this](net::MsgType t, std::span<const uint8_t> p) {
        net::JoinedRoomMsg j;
        net::RpcRelayMsg call;
        if (t == net::MsgType::JoinedRoom && net::DecodeMessage(p, j)) actor = j.actor;
        if (t == net::MsgType::RpcRelay && net::DecodeMessage(p, call)) calls.push_back(call.method);
      });
    });
  }
  template <class M>
  void Send(const M& m) {
    net::Bytes p;
    net::AppendMessage(p, m);
    link->Send(net::Channel::Reliable, p);
  }
  void Stream(int32_t viewId, uint8_t value = 1) {
    net::Bytes packet;
    net::BeginStreamUp(packet);
    const uint8_t sample[4] = {value, 2, 3, 4};
    net::AppendStreamUp(packet, viewId, sample);
    link->Send(net::Channel::Stream, packet);
  }
  size_t From(int32_t sender, int32_t viewId) const {
    return static_cast<size_t>(std::count_if(streamed.begin(), streamed.end(), [&](const Update& u) {
      return u.sender == sender && u.viewId == viewId;
    }));
  }
};

// Three players; `config` and `clock` (empty: the network's) are the server's.
class RelayFixture : public ::testing::Test {
 protected:
  net::MemoryNetwork net;
  // Members are destroyed in reverse order: the links go first, then the server, then the listener
  // it was given, and the network last.
  std::unique_ptr<net::ServerTransport> listener = net.Listen("server");
  std::unique_ptr<RoomServer> server;
  RelayPlayer a, b, c;

  void Start(ServerConfig config, RoomServer::Clock clock = {}) {
    config.log = [](int, const std::string&) {};
    if (!clock) clock = [this] { return net.now(); };
    server = std::make_unique<RoomServer>(*listener, config, std::move(clock));
    for (RelayPlayer* p : {&a, &b, &c}) {
      p->link = net.Connect("server");
      net::HelloMsg hello;
      hello.appId = "brawlfield-test";
      hello.appVersion = "v1";
      hello.nickname = "p";
      p->Send(hello);
      if (p == &a) {
        net::CreateRoomMsg create;
        create.name = "Arena";
        p->Send(create);
      } else {
        p->Send(net::JoinRoomMsg{"Arena", ""});
      }
      // Each player's exchange runs before the next one connects, so the room exists by the time b
      // and c ask to join it.
      Run();
    }
    // A failed ASSERT here returns from Start only; the calling test carries on.
    ASSERT_TRUE(a.actor && b.actor && c.actor);
  }
  void Run(int steps = 5, double dt = 0.02) {
    for (int i = 0; i < steps; ++i) {
      net.Advance(dt);
      for (RelayPlayer* p : {&a, &b, &c})
        if (p->link) p->link->Flush(), p->Pump();
      server->Tick();
    }
  }
  int32_t Spawn(RelayPlayer& p) {
    net::InstantiateMsg spawn;
    spawn.templateName = "Thing";
    // The id is the first after the start of the player's block, so actor 2 gets 2 * VIEW_ID_BLOCK
    // + 1. A second call for the same actor would ask for the same id again.
    spawn.viewIds = {p.actor * net::VIEW_ID_BLOCK + 1};
    p.Send(spawn);
    Run();
    return spawn.viewIds[0];
  }
};

}  // namespace bf::server
