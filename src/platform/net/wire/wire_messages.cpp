/*
 * Encodes and decodes message bodies and walks the packets that carry them. The wire holds no
 * field names, so a message's Write and Read must handle the same fields in the same order and
 * change together. Read methods leave faults in the WireReader, and fields mean nothing until the
 * caller has tested it, as DecodeMessage does. Reliable packets pass through ForEachMessage, which
 * hands out payload views for decoding; stream packets have no message frame and use their own
 * append and walk functions.
 */
#include "platform/net/wire/wire_messages.h"

namespace bf::net {

namespace {
void WriteNames(WireWriter& w, const std::vector<std::string>& names) {
  w.VarU(names.size());
  for (auto& n : names) w.Str(n);
}
// After a fault this returns the names read so far; the caller learns of it from the reader, not
// from the list.
std::vector<std::string> ReadNames(WireReader& r, size_t maxCount, size_t maxLen) {
  size_t n = r.VarU32(static_cast<uint32_t>(maxCount));
  std::vector<std::string> out;
  for (size_t i = 0; i < n && r.ok(); ++i) out.push_back(r.Str(maxLen));
  return out;
}
// A plain varint, not zigzag, so numbers must not be negative: -1 would go out as 4294967295,
// which ReadActorNr refuses.
void WriteActorNr(WireWriter& w, int32_t a) { w.VarU(static_cast<uint32_t>(a)); }
int32_t ReadActorNr(WireReader& r) { return static_cast<int32_t>(r.VarU32(INT32_MAX)); }
// Remote-call arguments run to the end of the payload; they must form one value list.
void ReadTrailingValues(WireReader& r, Bytes& out) {
  size_t start = r.position();
  // The walk runs on a copy, so r stays at the start of the list until the arguments have proved
  // well formed.
  WireReader probe = r;
  probe.SkipValues();
  // The list must end exactly where the payload does. No arguments still means a count byte of 0;
  // a payload with nothing left here fails.
  if (!probe.ok() || !probe.atEnd()) {
    r.Fail();
    return;
  }
  // Moves r to the end as well, which DecodeMessage needs to accept the message. The bytes kept
  // include the count, so they can be written out again unchanged.
  auto raw = r.RawView(probe.position() - start);
  out.assign(raw.begin(), raw.end());
}
void WriteActor(WireWriter& w, const ActorEntry& a) {
  WriteActorNr(w, a.number);
  w.Str(a.nickname);
}
ActorEntry ReadActor(WireReader& r) {
  ActorEntry a;
  a.number = ReadActorNr(r);
  a.nickname = r.Str(MAX_NAME);
  return a;
}
}  // namespace

// Returns string literals, so the caller frees nothing. The line after the switch matters because
// OpFailedMsg::Read casts a raw byte without a range check, so a code outside the enum can arrive
// here.
const char* FailureText(FailureCode code) {
  switch (code) {
    case FailureCode::NoMatch:
      return "no match";
    case FailureCode::RoomFull:
      return "room full";
    case FailureCode::RoomClosed:
      return "room closed";
    case FailureCode::RoomMissing:
      return "room missing";
    case FailureCode::WrongPassword:
      return "wrong password";
    case FailureCode::NameTaken:
      return "room name taken";
    case FailureCode::TooManyRooms:
      return "too many rooms";
    case FailureCode::InvalidRequest:
      return "invalid request";
    case FailureCode::NotConnected:
      return "not connected";
    case FailureCode::AlreadyInRoom:
      return "already in a room";
  }
  return "unknown failure";
}

// The reason travels as a bare 32-bit number, so values without a name get the last text.
const char* DisconnectText(DisconnectReason reason) {
  switch (reason) {
    case DisconnectReason::None:
      return "none";
    case DisconnectReason::ClientLeft:
      return "client left";
    case DisconnectReason::ServerShutdown:
      return "server shutdown";
    case DisconnectReason::WrongVersion:
      return "wrong protocol version";
    case DisconnectReason::Abuse:
      return "too many bad messages";
    case DisconnectReason::ServerFull:
      return "server full";
    case DisconnectReason::Timeout:
      return "timeout";
  }
  return "unknown";
}

void HelloMsg::Write(WireWriter& w) const {
  w.U8(protocol);
  w.Str(appId);
  w.Str(appVersion);
  w.Str(nickname);
  w.VarU(keepAliveSeconds);
}
void HelloMsg::Read(WireReader& r) {
  protocol = r.U8();
  appId = r.Str(MAX_NAME);
  appVersion = r.Str(MAX_NAME);
  nickname = r.Str(MAX_NAME);
  // A longer time makes the whole message malformed; it is not cut down to 3600.
  keepAliveSeconds = r.VarU32(3600);
}

void CreateRoomMsg::Write(WireWriter& w) const {
  w.Str(name);
  w.U8(maxPlayers);
  w.Bool(isOpen);
  w.Bool(isVisible);
  w.Props(props);
  WriteNames(w, lobbyKeys);
  w.Str(password);
}
void CreateRoomMsg::Read(WireReader& r) {
  name = r.Str(MAX_NAME);
  maxPlayers = r.U8();
  isOpen = r.Bool();
  isVisible = r.Bool();
  props = r.Props();
  // The 256-byte limit matches the one WireReader::Props puts on property keys, so any key that
  // can be received as a property can also be listed.
  lobbyKeys = ReadNames(r, MAX_LOBBY_KEYS, 256);
  password = r.Str(MAX_NAME);
}

void JoinRoomMsg::Write(WireWriter& w) const {
  w.Str(name);
  w.Str(password);
}
void JoinRoomMsg::Read(WireReader& r) {
  name = r.Str(MAX_NAME);
  password = r.Str(MAX_NAME);
}

void JoinRandomMsg::Write(WireWriter& w) const {
  w.Props(expected);
  w.U8(expectedMaxPlayers);
}
void JoinRandomMsg::Read(WireReader& r) {
  expected = r.Props();
  expectedMaxPlayers = r.U8();
}

// This layout serves SetRoomStateMsg and RoomStateMsg and is embedded in JoinedRoomMsg, so a
// change here alters all three.
void RoomStateFields::Write(WireWriter& w) const {
  w.Bool(isOpen);
  w.Bool(isVisible);
  w.U8(maxPlayers);
}
void RoomStateFields::Read(WireReader& r) {
  isOpen = r.Bool();
  isVisible = r.Bool();
  maxPlayers = r.U8();
}

// Body shared by InstantiateMsg and SpawnMsg; the latter puts its own fields in front.
void SpawnFields::Write(WireWriter& w) const {
  w.Str(templateName);
  w.Vec3(position);
  w.Quat(rotation);
  w.U8(group);
  w.Values(data);
  w.VarU(viewIds.size());
  for (int32_t id : viewIds) w.VarU(static_cast<uint32_t>(id));
}
void SpawnFields::Read(WireReader& r) {
  templateName = r.Str(MAX_TEMPLATE);
  position = r.Vec3();
  rotation = r.Quat();
  group = r.U8();
  data = r.Values();
  size_t n = r.VarU32(MAX_VIEWS_PER_SPAWN);
  // Cleared because the loop appends, and the object may hold ids from an earlier read.
  viewIds.clear();
  for (size_t i = 0; i < n && r.ok(); ++i) viewIds.push_back(static_cast<int32_t>(r.VarU32(INT32_MAX)));
  // An object needs at least one view id, so a count of 0 is malformed.
  if (viewIds.empty()) r.Fail();
}

void RpcMsg::Write(WireWriter& w) const {
  w.VarU(static_cast<uint32_t>(viewId));
  w.Str(method);
  w.U8(static_cast<uint8_t>(target));
  // The arguments carry no length of their own and run to the end of the payload, so they must
  // stay the last field. They must already be an encoded list: an empty buffer lacks the count
  // byte and would be refused on reading.
  w.Raw(args.data(), args.size());
}
void RpcMsg::Read(WireReader& r) {
  viewId = static_cast<int32_t>(r.VarU32(INT32_MAX));
  method = r.Str(MAX_NAME);
  uint8_t t = r.U8();
  // The cast below still runs for a bad target, but the failed reader makes DecodeMessage reject
  // the message.
  if (t >= RPC_TARGET_COUNT) r.Fail();
  target = static_cast<RpcTarget>(t);
  ReadTrailingValues(r, args);
}

void TransferOwnershipMsg::Write(WireWriter& w) const {
  w.VarU(static_cast<uint32_t>(viewId));
  WriteActorNr(w, newOwner);
}
void TransferOwnershipMsg::Read(WireReader& r) {
  viewId = static_cast<int32_t>(r.VarU32(INT32_MAX));
  newOwner = ReadActorNr(r);
}

void PongMsg::Write(WireWriter& w) const {
  w.F64(clientTime);
  w.F64(serverTime);
}
void PongMsg::Read(WireReader& r) {
  clientTime = r.F64();
  serverTime = r.F64();
}

void HandOverMsg::Write(WireWriter& w) const {
  w.Str(host);
  w.VarU(port);
}
void HandOverMsg::Read(WireReader& r) {
  host = r.Str(MAX_NAME);
  // The limit makes the cast lossless: 65536 fails instead of becoming port 0.
  port = static_cast<uint16_t>(r.VarU32(UINT16_MAX));
}

void RoomListEntry::Write(WireWriter& w) const {
  w.Str(name);
  w.U8(playerCount);
  w.U8(maxPlayers);
  w.Bool(isOpen);
  w.Bool(isLocked);
  w.Props(listedProps);
}
void RoomListEntry::Read(WireReader& r) {
  name = r.Str(MAX_NAME);
  playerCount = r.U8();
  maxPlayers = r.U8();
  isOpen = r.Bool();
  isLocked = r.Bool();
  // Tighter than the default of 64, since a room lists at most MAX_LOBBY_KEYS properties.
  listedProps = r.Props(MAX_LOBBY_KEYS);
}

void RoomListMsg::Write(WireWriter& w) const {
  w.Bool(full);
  w.VarU(changed.size());
  for (auto& e : changed) e.Write(w);
  WriteNames(w, removed);
}
void RoomListMsg::Read(WireReader& r) {
  full = r.Bool();
  // For payloads from ForEachMessage the 65536-byte cap bites first: an entry takes at least 6
  // bytes, so fewer than 11000 fit.
  size_t n = r.VarU32(100000);
  changed.clear();
  for (size_t i = 0; i < n && r.ok(); ++i) {
    RoomListEntry e;
    e.Read(r);
    changed.push_back(std::move(e));
  }
  removed = ReadNames(r, 100000, MAX_NAME);
}

// Everything a joining client is told about the room in one message. The actor's own number and
// the master's come before the list of actors.
void JoinedRoomMsg::Write(WireWriter& w) const {
  w.Str(name);
  WriteActorNr(w, actor);
  WriteActorNr(w, master);
  state.Write(w);
  w.Bool(isLocked);
  w.Bool(created);
  w.Props(props);
  WriteNames(w, lobbyKeys);
  w.VarU(actors.size());
  for (auto& a : actors) WriteActor(w, a);
  w.Str(scene);
}
void JoinedRoomMsg::Read(WireReader& r) {
  name = r.Str(MAX_NAME);
  actor = ReadActorNr(r);
  master = ReadActorNr(r);
  state.Read(r);
  isLocked = r.Bool();
  created = r.Bool();
  props = r.Props();
  lobbyKeys = ReadNames(r, MAX_LOBBY_KEYS, 256);
  // 255 is also the largest player count that the one-byte maxPlayers can express.
  size_t n = r.VarU32(255);
  actors.clear();
  for (size_t i = 0; i < n && r.ok(); ++i) actors.push_back(ReadActor(r));
  scene = r.Str(MAX_TEMPLATE);
}

void OpFailedMsg::Write(WireWriter& w) const {
  w.U8(static_cast<uint8_t>(op));
  w.U8(static_cast<uint8_t>(code));
}
void OpFailedMsg::Read(WireReader& r) {
  // Neither byte is range-checked, so code that switches on them needs a path for unnamed values.
  op = static_cast<FailedOp>(r.U8());
  code = static_cast<FailureCode>(r.U8());
}

void ActorJoinedMsg::Write(WireWriter& w) const { WriteActor(w, actor); }
void ActorJoinedMsg::Read(WireReader& r) { actor = ReadActor(r); }
// Same payload as ActorJoinedMsg; the message type alone tells a rename from an arrival.
void NicknameMsg::Write(WireWriter& w) const { WriteActor(w, actor); }
void NicknameMsg::Read(WireReader& r) { actor = ReadActor(r); }

void RoomPropsMsg::Write(WireWriter& w) const {
  WriteActorNr(w, sender);
  w.Props(props);
}
void RoomPropsMsg::Read(WireReader& r) {
  sender = ReadActorNr(r);
  props = r.Props();
}

void SpawnMsg::Write(WireWriter& w) const {
  WriteActorNr(w, sender);
  w.F64(serverTime);
  // The qualified name is required: a bare Write(w) would call this method again without end,
  // because it hides the base's.
  SpawnFields::Write(w);
}
void SpawnMsg::Read(WireReader& r) {
  sender = ReadActorNr(r);
  serverTime = r.F64();
  SpawnFields::Read(r);
}

void DestroyedMsg::Write(WireWriter& w) const {
  WriteActorNr(w, sender);
  w.VarU(static_cast<uint32_t>(viewId));
}
void DestroyedMsg::Read(WireReader& r) {
  sender = ReadActorNr(r);
  viewId = static_cast<int32_t>(r.VarU32(INT32_MAX));
}

// Unlike RpcMsg this carries the sender and the server time but no target. The argument bytes have
// the same form in both, so they can be passed on without decoding.
void RpcRelayMsg::Write(WireWriter& w) const {
  WriteActorNr(w, sender);
  w.F64(serverTime);
  w.VarU(static_cast<uint32_t>(viewId));
  w.Str(method);
  w.Raw(args.data(), args.size());
}
void RpcRelayMsg::Read(WireReader& r) {
  sender = ReadActorNr(r);
  serverTime = r.F64();
  viewId = static_cast<int32_t>(r.VarU32(INT32_MAX));
  method = r.Str(MAX_NAME);
  ReadTrailingValues(r, args);
}

void OwnershipRequestMsg::Write(WireWriter& w) const {
  w.VarU(static_cast<uint32_t>(viewId));
  WriteActorNr(w, requester);
}
void OwnershipRequestMsg::Read(WireReader& r) {
  viewId = static_cast<int32_t>(r.VarU32(INT32_MAX));
  requester = ReadActorNr(r);
}

// Both owners are plain integers, so swapping them on one side would compile and go unnoticed.
void OwnershipChangedMsg::Write(WireWriter& w) const {
  w.VarU(static_cast<uint32_t>(viewId));
  WriteActorNr(w, newOwner);
  WriteActorNr(w, previousOwner);
}
void OwnershipChangedMsg::Read(WireReader& r) {
  viewId = static_cast<int32_t>(r.VarU32(INT32_MAX));
  newOwner = ReadActorNr(r);
  previousOwner = ReadActorNr(r);
}

// Does nothing to a packet that has bytes, which lets AppendMessage call it for each message and
// still write one version byte.
void BeginPacket(Bytes& packet) {
  if (packet.empty()) packet.push_back(PROTOCOL_VERSION);
}

bool ForEachMessage(std::span<const uint8_t> packet,
                    const std::function<void(MsgType, std::span<const uint8_t>)>& fn) {
  WireReader r(packet);
  // An empty packet fails here too, as U8 returns 0 and the version is 1. A packet with just the
  // version byte is valid and yields no messages.
  if (r.U8() != PROTOCOL_VERSION || !r.ok()) return false;
  while (!r.atEnd()) {
    auto type = static_cast<MsgType>(r.U8());
    // The cap is 65536 bytes, four times that of a single byte array, because a message can hold
    // many values.
    std::span<const uint8_t> payload = r.BlobView(WireLimits::MAX_BYTES * 4);
    if (!r.ok()) return false;
    // Types are not checked here; the length lets the walk step over a type the callback doesn't
    // know. The payload points into the packet and must be copied to outlive it.
    fn(type, payload);
  }
  return true;
}

void BeginStreamUp(Bytes& packet) {
  if (packet.empty()) packet.push_back(PROTOCOL_VERSION);
}

void AppendStreamUp(Bytes& packet, int32_t viewId, std::span<const uint8_t> data) {
  // Starts the packet if needed, so callers can append straight away. AppendStreamDown has no such
  // step and needs BeginStreamDown first.
  BeginStreamUp(packet);
  WireWriter w(packet);
  w.VarU(static_cast<uint32_t>(viewId));
  w.Blob(data);
}

// Writes its 9-byte header unconditionally, so call it once, on an empty packet.
void BeginStreamDown(Bytes& packet, double serverTime) {
  WireWriter w(packet);
  w.U8(PROTOCOL_VERSION);
  w.F64(serverTime);
}

void AppendStreamDown(Bytes& packet, int32_t sender, int32_t viewId, std::span<const uint8_t> data) {
  WireWriter w(packet);
  w.VarU(static_cast<uint32_t>(sender));
  // Sending the distance from the sender's id block keeps usual ids to one byte: sender 3 and view
  // 3002 give 2, while 3002 itself would take two. A view from another block gives a larger or
  // negative distance, hence the signed form. The 64-bit arithmetic keeps the product from
  // overflowing.
  w.VarI(static_cast<int64_t>(viewId) - static_cast<int64_t>(sender) * VIEW_ID_BLOCK);
  w.Blob(data);
}

bool ForEachStreamUp(std::span<const uint8_t> packet, const std::function<void(const StreamEntry&)>& fn) {
  WireReader r(packet);
  if (r.U8() != PROTOCOL_VERSION || !r.ok()) return false;
  while (!r.atEnd()) {
    StreamEntry e;
    e.viewId = static_cast<int32_t>(r.VarU32(INT32_MAX));
    e.data = r.BlobView(MAX_STREAM_ENTRY);
    // Checked before the callback so that a half-read entry is never delivered; entries already
    // passed on are not taken back.
    if (!r.ok()) return false;
    fn(e);
  }
  return true;
}

bool ForEachStreamDown(std::span<const uint8_t> packet, double& serverTime,
                       const std::function<void(const StreamEntry&)>& fn) {
  WireReader r(packet);
  if (r.U8() != PROTOCOL_VERSION) return false;
  // Stored before any entry is read, so the callback can already use it. A wrong version leaves
  // the caller's value untouched, but a packet cut short inside the time sets it to 0.
  serverTime = r.F64();
  if (!r.ok()) return false;
  while (!r.atEnd()) {
    StreamEntry e;
    e.sender = static_cast<int32_t>(r.VarU32(INT32_MAX));
    int64_t offset = r.VarI();
    // Bounding the distance to 2^40 either way keeps the sum below far from the limits of 64 bits,
    // whatever the sender.
    if (offset < -(int64_t{1} << 40) || offset > (int64_t{1} << 40)) return false;
    int64_t id = offset + static_cast<int64_t>(e.sender) * VIEW_ID_BLOCK;
    e.data = r.BlobView(MAX_STREAM_ENTRY);
    // The id is tested while still 64 bits wide, before the cast could wrap it: sender 3 with
    // distance 2 gives 3002, with -3001 gives -1 and is refused.
    if (!r.ok() || id < 0 || id > INT32_MAX) return false;
    e.viewId = static_cast<int32_t>(id);
    fn(e);
  }
  return true;
}

}  // namespace bf::net
