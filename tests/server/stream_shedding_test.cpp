// What the relay sheds when it cannot keep up: a player is sent only the newest sample of each
// view that changed since its last send, and a busy server sends less often while every remote
// call still arrives, in order.
#include "server/relay_fixture.h"

namespace bf::server {
namespace {

using namespace bf::net;

TEST(LoadShedder, StepsWithHowLongTheTicksTake) {
  struct Case {
    double tick;     // seconds each tick takes, back to back
    double seconds;  // of such ticks
    int levelAfter;  // starting from the level before
  };
  const Case cases[] = {
      {0.001, 2.0, 0},                            // short ticks: the full rate
      {0.025, 0.3, 2},                            // long: a step a window for each 10 ms ...
      {0.015, 0.3, 3},                            // ... at least one
      {0.100, 3.0, LoadShedder::MAX_LEVEL},       // no further than the last
      {0.008, 3.0, LoadShedder::MAX_LEVEL},       // neither: holds where it is
      {0.002, 0.3, LoadShedder::MAX_LEVEL - 1},   // short again: back one step after holding ...
      {0.002, 0.15, LoadShedder::MAX_LEVEL - 1},  // ... and the next only after holding again
      {0.002, 20.0, 0},
  };

  LoadShedder shedder;
  double t = 0;
  for (const Case& k : cases) {
    for (double end = t + k.seconds; t < end; t += k.tick) shedder.Tick(t, t + k.tick);
    EXPECT_EQ(shedder.level(), k.levelAfter) << "after " << k.seconds << " s of " << k.tick << " s ticks";
    EXPECT_NEAR(shedder.rateScale(), std::pow(LoadShedder::STEP, shedder.level()), 1e-9);
  }
  LoadShedder crowd;  // a sudden crowd: at most four steps a window
  for (t = 0; t < 0.3; t += 0.1) crowd.Tick(t, t + 0.1);
  EXPECT_EQ(crowd.level(), LoadShedder::MOST_STEPS);
}

class StreamSheddingTest : public RelayFixture {
 protected:
  static void Call(RelayPlayer& from, int32_t viewId, const std::string& method) {
    RpcMsg m{.viewId = viewId, .method = method, .target = RpcTarget::Others};
    WireWriter(m.args).Values({});
    from.Send(m);
  }
  // Values of `viewId` from `sender` that reached `to`, in order.
  static std::vector<uint8_t> Values(const RelayPlayer& to, int32_t sender, int32_t viewId) {
    std::vector<uint8_t> out;
    for (const RelayPlayer::Update& u : to.streamed)
      if (u.sender == sender && u.viewId == viewId) out.push_back(u.value);
    return out;
  }
};

TEST_F(StreamSheddingTest, NewerSampleReplacesOneNotYetSentAndCallsAllArrive) {
  ServerConfig config;
  config.peerSendRate = 5;  // a send every 200 ms
  Start(config);
  const int32_t mine = Spawn(a), theirs = Spawn(b);
  Run(20);
  const uint64_t shedBefore = server->stats().streamUpdatesShed;
  b.streamed.clear(), c.streamed.clear();
  // Five samples of a's view and one of b's, 20 ms apart, with a call after each: about one
  // send to each player falls in between.
  for (uint8_t v = 1; v <= 5; ++v) {
    a.Stream(mine, v);
    Call(a, mine, "Call" + std::to_string(v));
    if (v == 3) b.Stream(theirs, 42);
    Run(1);
  }
  Run(30);
  for (const RelayPlayer* to : {&b, &c}) {
    const std::vector<uint8_t> got = Values(*to, a.actor, mine);
    ASSERT_FALSE(got.empty());
    EXPECT_LT(got.size(), 5u) << "samples between two sends conflate";
    EXPECT_EQ(got.back(), 5) << "the newest sample is never the one shed";
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
    ASSERT_EQ(to->calls.size(), 5u);
    EXPECT_EQ(to->calls, (std::vector<std::string>{"Call1", "Call2", "Call3", "Call4", "Call5"}));
  }
  EXPECT_EQ(Values(c, b.actor, theirs), std::vector<uint8_t>{42}) << "another view's sample is its own";
  EXPECT_TRUE(Values(b, b.actor, theirs).empty()) << "nobody is sent its own stream";
  const size_t sent = Values(b, a.actor, mine).size() + Values(c, a.actor, mine).size();
  EXPECT_EQ(server->stats().streamUpdatesShed - shedBefore, 10 - sent) << "every sample not sent is counted";
}

TEST_F(StreamSheddingTest, BusyServerSendsLessOftenButEveryCall) {
  ServerConfig config;
  config.peerSendRate = 30;
  Start(config);
  const int32_t mine = Spawn(a);
  for (double t = 0; t < 3; t += 0.05) server->NoteTick(t, t + 0.05);  // long ticks
  EXPECT_EQ(server->shedLevel(), LoadShedder::MAX_LEVEL);
  EXPECT_NEAR(server->sendRate(), 30 * std::pow(LoadShedder::STEP, LoadShedder::MAX_LEVEL), 1e-9);
  EXPECT_GT(server->stats().sheddingSteps, 0u);

  b.calls.clear();
  for (int v = 0; v < 20; ++v) {
    a.Stream(mine, static_cast<uint8_t>(v));
    Call(a, mine, "Call" + std::to_string(v));
    Run(1);
  }
  for (int i = 0; i < 400 && b.calls.size() < 20; ++i) Run(1);
  ASSERT_EQ(b.calls.size(), 20u);
  for (int v = 0; v < 20; ++v) EXPECT_EQ(b.calls[v], "Call" + std::to_string(v));
}

}  // namespace
}  // namespace bf::server
