// Streams relayed by the room service: only a view's owner gets its updates through, and that
// holds the moment ownership moves — by a transfer, a destroy, or the master leaving — even
// though the server remembers whom it let through before.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/net/wire/memory_transport.h"
#include "platform/net/wire/wire_messages.h"
#include "server/room_server.h"

namespace bf::server {
namespace {

using namespace bf::net;

struct Player {
  std::unique_ptr<ClientTransport> link;
  int32_t actor = 0;
  std::vector<std::pair<int32_t, int32_t>> streamed;  // (sender, view) of each update received

  void Pump() {
    link->Poll([this](const NetEvent& e) {
      if (e.kind != NetEvent::Kind::Received) return;
      if (e.channel == Channel::Stream) {
        double serverTime = 0;
        ForEachStreamDown(e.data, serverTime,
                          [this](const StreamEntry& s) { streamed.emplace_back(s.sender, s.viewId); });
        return;
      }
      ForEachMessage(e.data, [this](MsgType t, std::span<const uint8_t> p) {
        JoinedRoomMsg j;
        if (t == MsgType::JoinedRoom && DecodeMessage(p, j)) actor = j.actor;
      });
    });
  }
  template <class M>
  void Send(const M& m) {
    Bytes p;
    AppendMessage(p, m);
    link->Send(Channel::Reliable, p);
  }
  void Stream(int32_t viewId) {
    Bytes packet;
    BeginStreamUp(packet);
    const uint8_t value[4] = {1, 2, 3, 4};
    AppendStreamUp(packet, viewId, value);
    link->Send(Channel::Stream, packet);
  }
  size_t From(int32_t sender, int32_t viewId) const {
    return static_cast<size_t>(std::count(streamed.begin(), streamed.end(), std::make_pair(sender, viewId)));
  }
};

class StreamOwnerTest : public ::testing::Test {
 protected:
  MemoryNetwork net;
  std::unique_ptr<ServerTransport> listener = net.Listen("server");
  std::unique_ptr<RoomServer> server;
  Player a, b, c;

  void SetUp() override {
    ServerConfig config;
    config.log = [](int, const std::string&) {};
    config.peerSendRate = 0;
    server = std::make_unique<RoomServer>(*listener, config, [this] { return net.now(); });
    for (Player* p : {&a, &b, &c}) {
      p->link = net.Connect("server");
      HelloMsg hello;
      hello.appId = "brawlfield-test";
      hello.appVersion = "v1";
      hello.nickname = "p";
      p->Send(hello);
      if (p == &a) {
        CreateRoomMsg create;
        create.name = "Arena";
        p->Send(create);
      } else {
        p->Send(JoinRoomMsg{"Arena", ""});
      }
      Run();
    }
    ASSERT_TRUE(a.actor && b.actor && c.actor);
  }
  void Run(int steps = 5) {
    for (int i = 0; i < steps; ++i) {
      net.Advance(0.02);
      for (Player* p : {&a, &b, &c})
        if (p->link) p->link->Flush(), p->Pump();
      server->Tick();
    }
  }
  int32_t Spawn(Player& p) {
    InstantiateMsg spawn;
    spawn.templateName = "Thing";
    spawn.viewIds = {p.actor * VIEW_ID_BLOCK + 1};
    p.Send(spawn);
    Run();
    return spawn.viewIds[0];
  }
  // How many of `sender`'s updates of `viewId` reached `to` after each of the three streamed.
  size_t Relayed(Player& sender, int32_t viewId, const Player& to) {
    const size_t before = to.From(sender.actor, viewId);
    for (int i = 0; i < 3; ++i) sender.Stream(viewId), Run(1);
    Run();
    return to.From(sender.actor, viewId) - before;
  }
};

TEST_F(StreamOwnerTest, TransferMovesTheRightToStreamAtOnce) {
  const int32_t view = Spawn(a);
  EXPECT_EQ(Relayed(a, view, c), 3u);
  a.Send(TransferOwnershipMsg{view, b.actor});
  Run();
  EXPECT_EQ(Relayed(a, view, c), 0u) << "the old owner's updates stop with the transfer";
  EXPECT_EQ(Relayed(b, view, c), 3u);
}

TEST_F(StreamOwnerTest, DestroyedViewStreamsNoMore) {
  const int32_t view = Spawn(a);
  EXPECT_EQ(Relayed(a, view, b), 3u);
  a.Send(DestroyMsg{{view}});
  Run();
  EXPECT_EQ(Relayed(a, view, b), 0u);
}

TEST_F(StreamOwnerTest, SceneViewsFollowTheMaster) {
  const int32_t scene = 7;
  EXPECT_EQ(Relayed(a, scene, c), 3u) << "the master streams the scene's views";
  EXPECT_EQ(Relayed(b, scene, c), 0u);
  a.Send(LeaveRoomMsg{});
  Run();
  EXPECT_EQ(Relayed(b, scene, c), 3u) << "the next master takes them over";
  a.Send(JoinRoomMsg{"Arena", ""});
  Run();
  EXPECT_EQ(Relayed(a, scene, c), 0u) << "back in the room, the old master is an ordinary player";
}

}  // namespace
}  // namespace bf::server
