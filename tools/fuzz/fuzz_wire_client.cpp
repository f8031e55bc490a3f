// Fuzzes the codec and every message decoder on the packets a client receives.
#include <cstddef>
#include <cstdint>

#include "platform/net/wire/wire_messages.h"

using namespace bf::net;

namespace {
template <class M>
void Try(std::span<const uint8_t> p) {
  M m;
  DecodeMessage(p, m);
}

void DecodeAny(MsgType type, std::span<const uint8_t> p) {
  switch (type) {
    case MsgType::Hello:
      return Try<HelloMsg>(p);
    case MsgType::Ping:
      return Try<PingMsg>(p);
    case MsgType::CreateRoom:
      return Try<CreateRoomMsg>(p);
    case MsgType::JoinRoom:
      return Try<JoinRoomMsg>(p);
    case MsgType::JoinRandom:
      return Try<JoinRandomMsg>(p);
    case MsgType::SetRoomProps:
      return Try<SetRoomPropsMsg>(p);
    case MsgType::SetRoomState:
      return Try<SetRoomStateMsg>(p);
    case MsgType::SetNickname:
      return Try<SetNicknameMsg>(p);
    case MsgType::Instantiate:
      return Try<InstantiateMsg>(p);
    case MsgType::Destroy:
      return Try<DestroyMsg>(p);
    case MsgType::Rpc:
      return Try<RpcMsg>(p);
    case MsgType::RequestOwnership:
      return Try<RequestOwnershipMsg>(p);
    case MsgType::TransferOwnership:
      return Try<TransferOwnershipMsg>(p);
    case MsgType::SetScene:
      return Try<SetSceneMsg>(p);
    case MsgType::Welcome:
      return Try<WelcomeMsg>(p);
    case MsgType::Pong:
      return Try<PongMsg>(p);
    case MsgType::RoomList:
      return Try<RoomListMsg>(p);
    case MsgType::JoinedRoom:
      return Try<JoinedRoomMsg>(p);
    case MsgType::OpFailed:
      return Try<OpFailedMsg>(p);
    case MsgType::ActorJoined:
      return Try<ActorJoinedMsg>(p);
    case MsgType::ActorLeft:
      return Try<ActorLeftMsg>(p);
    case MsgType::MasterChanged:
      return Try<MasterChangedMsg>(p);
    case MsgType::RoomProps:
      return Try<RoomPropsMsg>(p);
    case MsgType::RoomState:
      return Try<RoomStateMsg>(p);
    case MsgType::Nickname:
      return Try<NicknameMsg>(p);
    case MsgType::Spawn:
      return Try<SpawnMsg>(p);
    case MsgType::Destroyed:
      return Try<DestroyedMsg>(p);
    case MsgType::RpcRelay:
      return Try<RpcRelayMsg>(p);
    case MsgType::OwnershipRequest:
      return Try<OwnershipRequestMsg>(p);
    case MsgType::OwnershipChanged:
      return Try<OwnershipChangedMsg>(p);
    case MsgType::SceneChanged:
      return Try<SceneChangedMsg>(p);
    default: {
      WireReader r(p);
      r.Values();
      return;
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> in(data, size);
  ForEachMessage(in, DecodeAny);
  // The same bytes as a message payload of each type, and as stream packets.
  if (size > 0) DecodeAny(static_cast<MsgType>(data[0]), in.subspan(1));
  double ts = 0;
  ForEachStreamDown(in, ts, [](const StreamEntry&) {});
  ForEachStreamUp(in, [](const StreamEntry&) {});
  return 0;
}
