// Streams relayed by the room service: only a view's owner gets its updates through, and that
// holds the moment ownership moves — by a transfer, a destroy, or the master leaving — even
// though the server remembers whom it let through before.
#include "server/relay_fixture.h"

namespace bf::server {
namespace {

using namespace bf::net;

class StreamOwnerTest : public RelayFixture {
 protected:
  void SetUp() override {
    ServerConfig config;
    config.peerSendRate = 0;
    Start(config);
  }
  // How many of `sender`'s updates of `viewId` reached `to` after each of the three streamed.
  size_t Relayed(RelayPlayer& sender, int32_t viewId, const RelayPlayer& to) {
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
