// The room service: connections, lobbies (one per application id and version), rooms, the
// relay of remote calls and state streams stamped with the sender, the server clock, and the
// limits that keep one client from harming the others. Runs behind any ServerTransport; each
// Tick delivers what arrived and sends every peer at most one batch per channel.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/wire/transport.h"
#include "platform/net/wire/wire_messages.h"
#include "server/room.h"
#include "server/room_directory.h"
#include "server/server_config.h"

namespace bf::server {

struct Bucket {
  double tokens = 0, rate = 0, burst = 0, last = 0;
  void Init(double r, double b, double now) { rate = r, burst = b, tokens = b, last = now; }
  bool Take(double now, double amount) {
    tokens = std::min(burst, tokens + (now - last) * rate);
    last = now;
    if (tokens < amount) return false;
    tokens -= amount;
    return true;
  }
};

// A view its sender was found to own, trusted while the room's owners stay as they were: most
// stream updates then skip the lookup in the room's views.
struct StreamGrant {
  uint64_t roomOrder = 0, ownersVersion = 0;
  int32_t viewId = 0;
  uint32_t slot = 0;  // where the room keeps the view's newest sample (a hint)
};

// How long the ticks take, and how far the server slows its sends to keep them short: near
// capacity each tick has more to read and send, so ticks grow long and everything waits for
// them. Then every player's sends come less often: fewer datagrams leave and come back as
// acknowledgements, remote calls still all go out, and stream updates conflate to the newest.
class LoadShedder {
 public:
  static constexpr int MAX_LEVEL = 13;    // sends at 0.9^13 (about a quarter) of the rate
  static constexpr double STEP = 0.9;     // each level sends this much as often
  static constexpr double WINDOW = 0.25;  // seconds of ticks judged at once
  static constexpr double LONG = 0.010;   // a mean tick this long (seconds) sheds a level ...
  static constexpr int MOST_STEPS = 4;    // ... twice as long, two, and so on up to this many
  static constexpr double SHORT = 0.006;  // ... this short sheds one less, once held for:
  static constexpr double HOLD = 0.5;     // seconds at a level before stepping back
  // One tick from `start` to `end` (seconds). True when the level changed.
  bool Tick(double start, double end);
  int level() const { return level_; }
  double rateScale() const { return scale_; }
  double lastMeanTick() const { return lastMeanTick_; }  // seconds, over the last window

 private:
  int level_ = 0;
  double lastMeanTick_ = 0;
  double scale_ = 1.0;
  double windowStart_ = -1, busy_ = 0, levelSince_ = 0;
  int ticks_ = 0;
};

struct Client {
  net::PeerId peer = 0;
  bool welcomed = false;
  std::string app;
  std::string nickname;
  bool inLobby = false;
  Room* room = nullptr;
  int32_t actor = 0;
  net::Bytes reliableOut;
  uint64_t streamSeen = 0;                  // the room's stream count at this client's last send
  std::array<StreamGrant, 2> streamGrants;  // a player streams its character and maybe one more
  bool queued = false;                      // in the flush list
  bool urgent = false;                      // a reply waits: send at the next tick whatever the pace
  double nextSend = 0;  // in a room, traffic leaves at the peer's own pace (see peerSendRate)
  Bucket messages, streamUpdates, bytes;
  double windowStart = 0;
  uint32_t bad = 0, rateDrops = 0;
  bool closing = false;
};

class RoomServer {
 public:
  using Clock = std::function<double()>;
  RoomServer(net::ServerTransport& transport, ServerConfig config, Clock clock);
  ~RoomServer();

  // Delivers what arrived, then flushes (one batch per peer and channel).
  void Tick();
  // How long the last tick took (seconds on any clock): past capacity the server sheds load.
  void NoteTick(double start, double end);
  // Delivers what arrived without flushing (between ticks on real sockets).
  void Receive();
  void Flush();
  // Disconnects everyone (server shutdown).
  void Shutdown();
  // Shares the lobby with the directory's other workers: lists their rooms, hands clients on to
  // the worker holding a room, and new rooms to a less-loaded one. Without: its own directory.
  void AttachDirectory(RoomDirectory* directory, int source);
  // Players of each room, for the status page.
  std::vector<std::pair<std::string, size_t>> RoomPlayerCounts() const;

  double Now() const { return clock_(); }
  // Per-player sends a second now (the configured rate, less under overload; 0: every tick).
  double sendRate() const { return config_.peerSendRate * shedder_.rateScale(); }
  int shedLevel() const { return shedder_.level(); }
  const ServerStats& stats() const { return stats_; }
  size_t roomCount() const { return rooms_.size(); }
  size_t clientCount() const { return clients_.size(); }
  const Room* FindRoom(const std::string& app, const std::string& name) const;
  const ServerConfig& config() const { return config_; }

 private:
  void OnEvent(const net::NetEvent& e);
  void OnConnected(net::PeerId peer);
  void OnDisconnected(net::PeerId peer, uint32_t reason);
  void OnReliable(Client& c, std::span<const uint8_t> packet);
  void OnStream(Client& c, std::span<const uint8_t> packet);
  void Dispatch(Client& c, net::MsgType type, std::span<const uint8_t> payload);
  // The answer to a message that does not decode.
  void Malformed(Client& c, net::MsgType type);

  // One handler per message a client sends (net::ClientMessages).
  void Handle(Client& c, net::HelloMsg& m);
  void Handle(Client& c, net::PingMsg& m);
  void Handle(Client& c, net::JoinLobbyMsg& m);
  void Handle(Client& c, net::LeaveLobbyMsg& m);
  void Handle(Client& c, net::CreateRoomMsg& m);
  void Handle(Client& c, net::JoinRoomMsg& m);
  void Handle(Client& c, net::JoinRandomMsg& m);
  void Handle(Client& c, net::LeaveRoomMsg& m);
  void Handle(Client& c, net::SetRoomPropsMsg& m);
  void Handle(Client& c, net::SetRoomStateMsg& m);
  void Handle(Client& c, net::SetNicknameMsg& m);
  void Handle(Client& c, net::InstantiateMsg& m);
  void Handle(Client& c, net::DestroyMsg& m);
  void Handle(Client& c, net::RpcMsg& m);
  void Handle(Client& c, net::RequestOwnershipMsg& m);
  void Handle(Client& c, net::TransferOwnershipMsg& m);
  void Handle(Client& c, net::SetSceneMsg& m);

  // Room membership.
  void Enter(Client& c, Room& room, bool created);
  void Leave(Client& c);
  void CloseRoom(Room& room);
  Room* FindRoomMutable(const std::string& app, const std::string& name);
  std::string UniqueRoomName(const std::string& app);
  void DestroySpawn(Room& room, int32_t root, int32_t sender, const Client* except);
  void Fail(Client& c, net::FailedOp op, net::FailureCode code, const std::string& detail);

  // Output.
  void Queue(Client& c);
  void SendTo(Client& c, std::span<const uint8_t> framed);
  // A reply to the client's own request: it leaves at the next tick.
  template <class M>
  void SendMsg(Client& c, const M& msg) {
    SendTo(c, net::FrameMessage(msg));
    c.urgent = true;
  }
  bool DueToSend(Client& c, double now);
  void SendQueued(Client& c);
  Client* FindClient(net::PeerId peer) const;
  void Retire(net::PeerId peer);
  void Purge();
  // To every member, or every member but `except`.
  void Broadcast(Room& room, std::span<const uint8_t> framed, const Client* except = nullptr);
  // Whether `c` may stream `viewId` in its room (the owner only).
  // Its grant, or null.
  StreamGrant* MayStream(Client& c, const Room& room, int32_t viewId);
  // Keeps the sample as its view's newest and queues the room's other members.
  void RelayStream(Client& c, Room& room, const net::StreamEntry& e);
  // The samples written since the client's last send, as few stream packets as they fit.
  void SendStreams(Client& c, const Room& room);
  void SendStreamPacket(Client& c, double oldest);
  void LobbyDirty(const Room& room);
  void PushLobbies();
  void PushRoomsElsewhere();
  bool anyInLobby() const;
  void HandOver(Client& c, const WorkerAddress& to, const char* what);

  // Limits.
  void Bad(Client& c, const char* what);
  void RateDrop(Client& c);
  void RollWindow(Client& c);
  void Kick(Client& c, net::DisconnectReason reason);

  void LogLine(int level, const std::string& text);
  // Reads the clock for the hot path, which uses now_ (a read per datagram would cost more
  // than the datagram's own work).
  double Stamp() { return now_ = clock_(); }

  net::ServerTransport& transport_;
  ServerConfig config_;
  Clock clock_;
  ServerStats stats_;
  std::unordered_map<net::PeerId, std::unique_ptr<Client>> clients_;
  std::map<std::pair<std::string, std::string>, std::unique_ptr<Room>> rooms_;  // (app, name)
  std::vector<Client*> flushList_;
  net::Bytes streamOut_;     // the stream packet being sent ...
  net::Bytes streamHeader_;  // ... and its header, written as it leaves
  double now_ = 0;           // the clock as of the last read (see Stamp)
  uint32_t eventsSinceStamp_ = 0;
  LoadShedder shedder_;
  std::vector<Client*> sending_;  // the flush list being sent (arrivals are read meanwhile)
  std::map<std::string, std::set<std::string>> lobbyDirty_;  // app -> room names
  std::vector<net::PeerId> toRemove_;
  std::vector<Client*> byPeer_;                   // the connected clients by peer id
  std::vector<std::unique_ptr<Client>> retired_;  // gone, until the flush lists forget them
  double lastLobbyPush_ = 0;
  uint64_t roomOrder_ = 0;
  std::mt19937_64 rng_;
  RoomDirectory* directory_ = nullptr;
  int source_ = -1;
  uint64_t seenGeneration_ = 0;
  uint32_t handOvers_ = 0;
  std::map<RoomKey, net::RoomListEntry> listedElsewhere_;  // what this worker's lobby shows of others
};

}  // namespace bf::server
