// The wire codec: values survive a round trip, every decoder refuses truncated or padded
// input, and a stream update costs three bytes of framing in a batch.
#include <gtest/gtest.h>

#include "platform/net/wire/wire_messages.h"

namespace bf::net {
namespace {

// Encodes values, messages and packets into byte buffers and reads them back through the matching
// decoders. Round trips demand equal values with no byte left over, while damaged input must be
// reported as a failure by the reader or decoder. The last tests cover whole packets: batched
// stream updates, whose framing is counted in bytes, and message sequences walked by a callback.
TEST(WireCodec, ValuesRoundTrip) {
  const NetValue cases[] = {
      NetValue(),
      NetValue(true),
      NetValue(uint8_t{200}),
      NetValue(int32_t{-123456}),
      NetValue(int32_t{INT32_MIN}),
      NetValue(int64_t{1} << 40),
      NetValue(3.5f),
      NetValue(1e300),
      NetValue("Привет, \"Boss'game\""),
      NetValue(Bytes{0, 1, 255}),
      NetValue(Vector3(1, -2, 3.25f)),
      NetValue(Quaternion(0, 0.7071f, 0, 0.7071f)),
      NetValue(NetArray{NetValue(1), NetValue("two"), NetValue(NetArray{NetValue(3.0f)})}),
      NetValue(std::vector<int>{4, 5, 6}),
  };
  for (const NetValue& v : cases) {
    Bytes buf;
    WireWriter w(buf);
    w.Value(v);
    WireReader r(buf);
    NetValue back = r.Value();
    // Checking atEnd as well catches a decoder that yields the right value but leaves bytes
    // behind, which would shift whatever follows.
    EXPECT_TRUE(r.ok() && r.atEnd()) << v.ToString();
    EXPECT_EQ(back, v) << v.ToString() << " became " << back.ToString();
  }
}

TEST(WireCodec, NestingAndLengthsAreBounded) {
  NetValue deep(NetArray{});
  // Each pass wraps the array in another one, so the nesting ends up beyond MAX_DEPTH.
  for (int i = 0; i < WireLimits::MAX_DEPTH + 2; ++i) deep = NetValue(NetArray{deep});
  Bytes buf;
  WireWriter w(buf);
  w.Value(deep);
  WireReader r(buf);
  r.Value();
  EXPECT_FALSE(r.ok());
  // A string claiming four billion bytes.
  Bytes huge = {static_cast<uint8_t>(ValueType::String), 0xff, 0xff, 0xff, 0xff, 0x0f};
  // The buffer ends right after the length, so the reader has to notice that the claimed bytes are
  // not there.
  WireReader r2(huge);
  r2.Value();
  EXPECT_FALSE(r2.ok());
}

// Every message, encoded and then cut short or padded, must be refused without a crash.
template <class M>
void CheckTruncation(const M& msg) {
  Bytes payload;
  WireWriter w(payload);
  msg.Write(w);
  M back;
  EXPECT_TRUE(DecodeMessage(payload, back)) << static_cast<int>(M::TYPE);
  // Tries each proper prefix, starting with the empty one: a payload of 10 bytes is cut to 0, 1
  // and so on up to 9.
  for (size_t cut = 0; cut < payload.size(); ++cut) {
    // A fresh message each time, so nothing decoded from an earlier cut carries over.
    M partial;
    EXPECT_FALSE(DecodeMessage(std::span(payload).first(cut), partial))
        << static_cast<int>(M::TYPE) << " cut " << cut;
  }
  // The payload is complete again plus one extra byte, so only a check for leftovers can refuse
  // it.
  payload.push_back(0);
  EXPECT_FALSE(DecodeMessage(payload, back)) << static_cast<int>(M::TYPE) << " padded";
}

TEST(WireCodec, MessagesRefuseTruncatedOrPaddedInput) {
  HelloMsg hello;
  hello.appId = "app";
  hello.appVersion = "v1";
  hello.nickname = "Boss";
  CheckTruncation(hello);
  CreateRoomMsg create;
  create.name = "Boss'game";
  create.maxPlayers = 10;
  create.props = {{"mode", NetValue(1)}, {"pass", NetValue("")}};
  create.lobbyKeys = {"starttime", "mode", "map", "pass"};
  create.password = "pw";
  CheckTruncation(create);
  CheckTruncation(JoinRoomMsg{"room", "pw"});
  InstantiateMsg spawn;
  spawn.templateName = "Player";
  spawn.data = {NetValue("Boss"), NetValue(1)};
  spawn.viewIds = {1001, 1002};
  CheckTruncation(spawn);
  RpcMsg rpc;
  rpc.viewId = 1001;
  rpc.method = "DamageRPC";
  // The arguments travel as bytes already encoded, so they get a writer of their own that fills
  // rpc.args before the message is written.
  WireWriter aw(rpc.args);
  aw.Values({NetValue(10.0f), NetValue(2001)});
  CheckTruncation(rpc);
  JoinedRoomMsg joined;
  joined.name = "room";
  joined.actor = 2;
  joined.master = 1;
  joined.actors = {{1, "a"}, {2, "b"}};
  joined.props = {{"map", NetValue(2)}};
  CheckTruncation(joined);
  RoomListMsg list;
  list.changed.push_back({"room", 2, 10, true, true, {{"mode", NetValue(1)}}});
  list.removed = {"old"};
  CheckTruncation(list);
  CheckTruncation(OwnershipChangedMsg{1001, 2, 1});
}

TEST(WireCodec, StreamUpdatesCostThreeBytesOfFramingInABatch) {
  Bytes packet;
  BeginStreamDown(packet, 12.5);
  size_t header = packet.size();
  const uint8_t values[28] = {};  // a character's sample: 7 floats
  const int senders[] = {1, 2, 3, 7, 12};
  for (int s : senders) AppendStreamDown(packet, s, s * VIEW_ID_BLOCK + 1, values);
  // Removes the packet header and the samples, 5 times 28 or 140 bytes, and leaves what the
  // entries add: 15 bytes for five senders.
  size_t framing = packet.size() - header - sizeof(values) * std::size(senders);
  EXPECT_EQ(framing, 3 * std::size(senders));
  double ts = 0;
  std::vector<std::pair<int, int>> seen;
  EXPECT_TRUE(ForEachStreamDown(packet, ts, [&](const StreamEntry& e) {
    seen.emplace_back(e.sender, e.viewId);
    EXPECT_EQ(e.data.size(), sizeof(values));
  }));
  EXPECT_EQ(ts, 12.5);
  // View ids are rebuilt from the sender's block: sender 1 gives 1001 and sender 12 gives 12001.
  EXPECT_EQ(seen.front(), std::make_pair(1, 1001));
  EXPECT_EQ(seen.back(), std::make_pair(12, 12001));
  // A view taken over from another actor still decodes to its own id.
  Bytes other;
  BeginStreamDown(other, 0);
  // Id 5 lies outside the block of sender 3, which starts at 3000, so the short form relative to
  // the sender can't simply be assumed.
  AppendStreamDown(other, 3, 5, values);
  ForEachStreamDown(other, ts, [&](const StreamEntry& e) { EXPECT_EQ(e.viewId, 5); });
}

TEST(WireCodec, FramingFaultsStopTheWalk) {
  Bytes packet;
  AppendMessage(packet, PingMsg{1.0});
  AppendMessage(packet, PingMsg{2.0});
  int seen = 0;
  EXPECT_TRUE(ForEachMessage(packet, [&](MsgType, std::span<const uint8_t>) { seen++; }));
  EXPECT_EQ(seen, 2);
  // Cuts the last byte of the second message; the first is still whole and is delivered before the
  // walk fails.
  packet.pop_back();
  seen = 0;
  EXPECT_FALSE(ForEachMessage(packet, [&](MsgType, std::span<const uint8_t>) { seen++; }));
  EXPECT_EQ(seen, 1);
  // The packet begins with the protocol version, and an unknown one makes the walk return false.
  packet[0] = PROTOCOL_VERSION + 1;
  EXPECT_FALSE(ForEachMessage(packet, [&](MsgType, std::span<const uint8_t>) { seen++; }));
}

}  // namespace
}  // namespace bf::net
