// The multiplayer wire protocol: packet layout and every message the client and the server
// exchange. Reliable packets are [version][message]* with message = [type][length][payload];
// stream packets (unreliable, sequenced) are [version] then raw entries, see StreamPacket.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/net/wire/net_value.h"
#include "platform/net/wire/wire_codec.h"

namespace bf::net {

constexpr uint8_t PROTOCOL_VERSION = 1;
// View ids: scene views use 1..VIEW_ID_BLOCK-1; actor n spawns in [n*VIEW_ID_BLOCK, (n+1)*VIEW_ID_BLOCK).
constexpr int32_t VIEW_ID_BLOCK = 1000;
constexpr size_t MAX_NAME = 64;
constexpr size_t MAX_TEMPLATE = 128;
constexpr size_t MAX_LOBBY_KEYS = 16;
constexpr size_t MAX_VIEWS_PER_SPAWN = 32;

enum class MsgType : uint8_t {
  // client -> server
  Hello = 1,
  Ping = 2,
  JoinLobby = 3,
  LeaveLobby = 4,
  CreateRoom = 5,
  JoinRoom = 6,
  JoinRandom = 7,
  LeaveRoom = 8,
  SetRoomProps = 9,
  SetRoomState = 10,
  SetNickname = 11,
  Instantiate = 12,
  Destroy = 13,
  Rpc = 14,
  RequestOwnership = 15,
  TransferOwnership = 16,
  SetScene = 17,
  // server -> client
  Welcome = 64,
  Pong = 65,
  LobbyJoined = 66,
  RoomList = 67,
  JoinedRoom = 68,
  OpFailed = 69,
  ActorJoined = 70,
  ActorLeft = 71,
  MasterChanged = 72,
  RoomProps = 73,
  RoomState = 74,
  Nickname = 75,
  Spawn = 76,
  Destroyed = 77,
  RpcRelay = 78,
  OwnershipRequest = 79,
  OwnershipChanged = 80,
  SceneChanged = 81,
  LeftRoom = 82,
  HandOver = 83,
};

// Remote-call targets (the wire values).
enum class RpcTarget : uint8_t { All = 0, Others = 1, MasterClient = 2, AllBuffered = 3, OthersBuffered = 4 };
constexpr uint8_t RPC_TARGET_COUNT = 5;

// Which request a failure answers, and why it failed.
enum class FailedOp : uint8_t { CreateRoom = 1, JoinRoom = 2, JoinRandom = 3, Hello = 4 };
enum class FailureCode : uint8_t {
  NoMatch = 1,
  RoomFull = 2,
  RoomClosed = 3,
  RoomMissing = 4,
  WrongPassword = 5,
  NameTaken = 6,
  TooManyRooms = 7,
  InvalidRequest = 8,
  NotConnected = 9,
  AlreadyInRoom = 10,
};
// Fixed texts of the failures ("no match", "room full" ...).
const char* FailureText(FailureCode code);

// Reasons sent with a disconnect.
enum class DisconnectReason : uint32_t {
  None = 0,
  ClientLeft = 1,
  ServerShutdown = 2,
  WrongVersion = 3,
  Abuse = 4,
  ServerFull = 5,
  Timeout = 6,
};
const char* DisconnectText(DisconnectReason reason);

// ---- client -> server ----
struct HelloMsg {
  static constexpr MsgType TYPE = MsgType::Hello;
  uint8_t protocol = PROTOCOL_VERSION;
  std::string appId, appVersion, nickname;
  uint32_t keepAliveSeconds = 38;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct PingMsg {
  static constexpr MsgType TYPE = MsgType::Ping;
  double clientTime = 0;
  void Write(WireWriter& w) const { w.F64(clientTime); }
  void Read(WireReader& r) { clientTime = r.F64(); }
};
struct EmptyMsgBase {
  void Write(WireWriter&) const {}
  void Read(WireReader&) {}
};
struct JoinLobbyMsg : EmptyMsgBase {
  static constexpr MsgType TYPE = MsgType::JoinLobby;
};
struct LeaveLobbyMsg : EmptyMsgBase {
  static constexpr MsgType TYPE = MsgType::LeaveLobby;
};
struct LeaveRoomMsg : EmptyMsgBase {
  static constexpr MsgType TYPE = MsgType::LeaveRoom;
};
struct CreateRoomMsg {
  static constexpr MsgType TYPE = MsgType::CreateRoom;
  std::string name;        // empty: the server chooses a unique one
  uint8_t maxPlayers = 0;  // 0: the server's limit
  bool isOpen = true, isVisible = true;
  NetProps props;
  std::vector<std::string> lobbyKeys;
  std::string password;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct JoinRoomMsg {
  static constexpr MsgType TYPE = MsgType::JoinRoom;
  std::string name, password;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct JoinRandomMsg {
  static constexpr MsgType TYPE = MsgType::JoinRandom;
  NetProps expected;
  uint8_t expectedMaxPlayers = 0;  // 0: any size
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct SetRoomPropsMsg {
  static constexpr MsgType TYPE = MsgType::SetRoomProps;
  NetProps props;  // merged; a null value removes the key
  void Write(WireWriter& w) const { w.Props(props); }
  void Read(WireReader& r) { props = r.Props(); }
};
struct RoomStateFields {
  bool isOpen = true, isVisible = true;
  uint8_t maxPlayers = 0;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct SetRoomStateMsg : RoomStateFields {
  static constexpr MsgType TYPE = MsgType::SetRoomState;
};
struct SetNicknameMsg {
  static constexpr MsgType TYPE = MsgType::SetNickname;
  std::string nickname;
  void Write(WireWriter& w) const { w.Str(nickname); }
  void Read(WireReader& r) { nickname = r.Str(MAX_NAME); }
};
struct SpawnFields {
  std::string templateName;
  bf::Vector3 position;
  bf::Quaternion rotation;
  uint8_t group = 0;
  NetArray data;
  std::vector<int32_t> viewIds;  // one per network view of the object, hierarchy order
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct InstantiateMsg : SpawnFields {
  static constexpr MsgType TYPE = MsgType::Instantiate;
};
struct ViewIdMsgBase {
  int32_t viewId = 0;
  void Write(WireWriter& w) const { w.VarU(static_cast<uint32_t>(viewId)); }
  void Read(WireReader& r) { viewId = static_cast<int32_t>(r.VarU32(INT32_MAX)); }
};
struct DestroyMsg : ViewIdMsgBase {
  static constexpr MsgType TYPE = MsgType::Destroy;
};
struct RequestOwnershipMsg : ViewIdMsgBase {
  static constexpr MsgType TYPE = MsgType::RequestOwnership;
};
struct RpcMsg {
  static constexpr MsgType TYPE = MsgType::Rpc;
  int32_t viewId = 0;
  std::string method;
  RpcTarget target = RpcTarget::All;
  Bytes args;  // an encoded value list (WireWriter::Values)
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct TransferOwnershipMsg {
  static constexpr MsgType TYPE = MsgType::TransferOwnership;
  int32_t viewId = 0, newOwner = 0;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct SetSceneMsg {
  static constexpr MsgType TYPE = MsgType::SetScene;
  std::string scene;
  void Write(WireWriter& w) const { w.Str(scene); }
  void Read(WireReader& r) { scene = r.Str(MAX_TEMPLATE); }
};

// ---- server -> client ----
struct WelcomeMsg {
  static constexpr MsgType TYPE = MsgType::Welcome;
  double serverTime = 0;
  void Write(WireWriter& w) const { w.F64(serverTime); }
  void Read(WireReader& r) { serverTime = r.F64(); }
};
struct PongMsg {
  static constexpr MsgType TYPE = MsgType::Pong;
  double clientTime = 0, serverTime = 0;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct LobbyJoinedMsg : EmptyMsgBase {
  static constexpr MsgType TYPE = MsgType::LobbyJoined;
};
struct LeftRoomMsg : EmptyMsgBase {
  static constexpr MsgType TYPE = MsgType::LeftRoom;
};
struct RoomListEntry {
  std::string name;
  uint8_t playerCount = 0, maxPlayers = 0;
  bool isOpen = true, isLocked = false;
  NetProps listedProps;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
  bool operator==(const RoomListEntry&) const = default;
};
struct RoomListMsg {
  static constexpr MsgType TYPE = MsgType::RoomList;
  bool full = false;  // a whole list, not changes
  std::vector<RoomListEntry> changed;
  std::vector<std::string> removed;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct ActorEntry {
  int32_t number = 0;
  std::string nickname;
};
struct JoinedRoomMsg {
  static constexpr MsgType TYPE = MsgType::JoinedRoom;
  std::string name;
  int32_t actor = 0, master = 0;
  RoomStateFields state;
  bool isLocked = false, created = false;
  NetProps props;
  std::vector<std::string> lobbyKeys;
  std::vector<ActorEntry> actors;
  std::string scene;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct OpFailedMsg {
  static constexpr MsgType TYPE = MsgType::OpFailed;
  FailedOp op = FailedOp::JoinRoom;
  FailureCode code = FailureCode::InvalidRequest;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct ActorJoinedMsg {
  static constexpr MsgType TYPE = MsgType::ActorJoined;
  ActorEntry actor;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct ActorNumberMsgBase {
  int32_t actor = 0;
  void Write(WireWriter& w) const { w.VarU(static_cast<uint32_t>(actor)); }
  void Read(WireReader& r) { actor = static_cast<int32_t>(r.VarU32(INT32_MAX)); }
};
struct ActorLeftMsg : ActorNumberMsgBase {
  static constexpr MsgType TYPE = MsgType::ActorLeft;
};
struct MasterChangedMsg : ActorNumberMsgBase {
  static constexpr MsgType TYPE = MsgType::MasterChanged;
};
struct RoomPropsMsg {
  static constexpr MsgType TYPE = MsgType::RoomProps;
  int32_t sender = 0;
  NetProps props;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct RoomStateMsg : RoomStateFields {
  static constexpr MsgType TYPE = MsgType::RoomState;
};
struct NicknameMsg {
  static constexpr MsgType TYPE = MsgType::Nickname;
  ActorEntry actor;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct SpawnMsg : SpawnFields {
  static constexpr MsgType TYPE = MsgType::Spawn;
  int32_t sender = 0;
  double serverTime = 0;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct DestroyedMsg {
  static constexpr MsgType TYPE = MsgType::Destroyed;
  int32_t sender = 0, viewId = 0;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct RpcRelayMsg {
  static constexpr MsgType TYPE = MsgType::RpcRelay;
  int32_t sender = 0, viewId = 0;
  double serverTime = 0;
  std::string method;
  Bytes args;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct OwnershipRequestMsg {
  static constexpr MsgType TYPE = MsgType::OwnershipRequest;
  int32_t viewId = 0, requester = 0;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct OwnershipChangedMsg {
  static constexpr MsgType TYPE = MsgType::OwnershipChanged;
  int32_t viewId = 0, newOwner = 0, previousOwner = 0;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};
struct SceneChangedMsg {
  static constexpr MsgType TYPE = MsgType::SceneChanged;
  std::string scene;
  void Write(WireWriter& w) const { w.Str(scene); }
  void Read(WireReader& r) { scene = r.Str(MAX_TEMPLATE); }
};
// The room asked for is held by another server (or another port of this one): the client
// connects there and repeats its request. An empty host: the host it is connected to.
struct HandOverMsg {
  static constexpr MsgType TYPE = MsgType::HandOver;
  std::string host;
  uint16_t port = 0;
  void Write(WireWriter& w) const;
  void Read(WireReader& r);
};

// ---- framing ----
// Starts a reliable packet (the version byte) when `packet` is empty.
void BeginPacket(Bytes& packet);
// Appends one framed message.
template <class M>
void AppendMessage(Bytes& packet, const M& msg) {
  static thread_local Bytes scratch;
  scratch.clear();
  WireWriter payload(scratch);
  msg.Write(payload);
  BeginPacket(packet);
  WireWriter w(packet);
  w.U8(static_cast<uint8_t>(M::TYPE));
  w.Blob(scratch);
}
// A message on its own, framed, ready to be appended to any number of packets.
template <class M>
Bytes FrameMessage(const M& msg) {
  Bytes out;
  AppendMessage(out, msg);
  out.erase(out.begin());  // no version byte
  return out;
}
// Decodes one payload; false when it is malformed or has trailing bytes.
template <class M>
bool DecodeMessage(std::span<const uint8_t> payload, M& msg) {
  WireReader r(payload);
  msg.Read(r);
  return r.ok() && r.atEnd();
}
// The message table: which message each type carries, written once. The server dispatches what
// clients send through ClientMessages, the client what the server sends through
// ServerMessages, and the fuzz targets decode with both.
enum class DecodeResult : uint8_t { Decoded, Malformed, Unknown };

template <class... M>
struct MessageList {
  // Decodes `payload` as the message `type` carries and calls `fn(message)` with it (an M&).
  template <class Fn>
  static DecodeResult Decode(MsgType type, std::span<const uint8_t> payload, Fn&& fn) {
    DecodeResult result = DecodeResult::Unknown;
    (void)((type == M::TYPE && (result = DecodeAs<M>(payload, fn), true)) || ...);
    return result;
  }

 private:
  template <class One, class Fn>
  static DecodeResult DecodeAs(std::span<const uint8_t> payload, Fn& fn) {
    One message;
    if (!DecodeMessage(payload, message)) return DecodeResult::Malformed;
    fn(message);
    return DecodeResult::Decoded;
  }
};

using ClientMessages =
    MessageList<HelloMsg, PingMsg, JoinLobbyMsg, LeaveLobbyMsg, CreateRoomMsg, JoinRoomMsg, JoinRandomMsg,
                LeaveRoomMsg, SetRoomPropsMsg, SetRoomStateMsg, SetNicknameMsg, InstantiateMsg, DestroyMsg,
                RpcMsg, RequestOwnershipMsg, TransferOwnershipMsg, SetSceneMsg>;
using ServerMessages =
    MessageList<WelcomeMsg, PongMsg, LobbyJoinedMsg, RoomListMsg, JoinedRoomMsg, OpFailedMsg, ActorJoinedMsg,
                ActorLeftMsg, MasterChangedMsg, RoomPropsMsg, RoomStateMsg, NicknameMsg, SpawnMsg,
                DestroyedMsg, RpcRelayMsg, OwnershipRequestMsg, OwnershipChangedMsg, SceneChangedMsg,
                LeftRoomMsg, HandOverMsg>;

// Calls `fn(type, payload)` for each framed message; false when the framing or version is bad
// (messages before the fault were delivered).
bool ForEachMessage(std::span<const uint8_t> packet,
                    const std::function<void(MsgType, std::span<const uint8_t>)>& fn);

// Stream packets. Client -> server: [version] then entries [viewId varint][length varint][values].
// Server -> client: [version][server time f64] then entries
// [sender varint][viewId - sender*VIEW_ID_BLOCK zigzag varint][length varint][values]:
// three bytes of framing per update for the usual ids and sizes.
struct StreamEntry {
  int32_t sender = 0;  // server -> client only
  int32_t viewId = 0;
  std::span<const uint8_t> data;
};
void BeginStreamUp(Bytes& packet);
void AppendStreamUp(Bytes& packet, int32_t viewId, std::span<const uint8_t> data);
void BeginStreamDown(Bytes& packet, double serverTime);
void AppendStreamDown(Bytes& packet, int32_t sender, int32_t viewId, std::span<const uint8_t> data);
// Both return false on a malformed packet (entries before the fault were delivered).
bool ForEachStreamUp(std::span<const uint8_t> packet, const std::function<void(const StreamEntry&)>& fn);
bool ForEachStreamDown(std::span<const uint8_t> packet, double& serverTime,
                       const std::function<void(const StreamEntry&)>& fn);
constexpr size_t MAX_STREAM_ENTRY = 1024;
// The most an entry adds to a stream packet besides its data: its sender, view id and length.
constexpr size_t STREAM_ENTRY_OVERHEAD = 8;

}  // namespace bf::net
