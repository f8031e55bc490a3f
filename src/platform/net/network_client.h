// The multiplayer client of one device: connection, lobby and room list, rooms and their
// properties, players and the master client, network views, remote calls, state streams,
// ownership and the server clock. A device system: BeginFrame delivers what arrived (on the
// main loop), EndFrame sends this frame's batch. Game code reaches it through `Network`.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/device_system.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/net/net_types.h"
#include "platform/net/wire/transport.h"
#include "platform/net/wire/wire_messages.h"

namespace bf {

class GameObject;
class NetworkView;

struct ConnectSettings {
  std::string appId;
  std::string appVersion;
  // "host" or "host:port"; empty: the embedded server on 127.0.0.1, started on first use.
  std::string serverAddress;
  uint16_t port = 5055;
  // How long the server keeps this client's seat while it is silent (in the background).
  uint32_t keepAliveSeconds = 38;
  // Tests: connect through this transport instead of sockets.
  std::function<std::unique_ptr<net::ClientTransport>()> transportFactory;
};

enum class ClientState {
  Disconnected,
  Connecting,
  ConnectedToMaster,
  JoiningLobby,
  InLobby,
  Joining,
  InRoom,
  Leaving
};

struct NetworkEvents {
  Event<> Connected;          // the transport is up (the hello is on its way)
  Event<> ConnectedToMaster;  // the service accepted the application id and version
  Event<> JoinedLobby;
  Event<> LeftLobby;
  Event<> RoomListUpdated;
  Event<> CreatedRoom;
  Event<> JoinedRoom;
  Event<> LeftRoom;
  Event<NetFailure, std::string> CreateRoomFailed;
  Event<NetFailure, std::string> JoinRoomFailed;
  Event<NetFailure, std::string> JoinRandomFailed;  // NetFailure::NoMatch: nothing fits
  Event<NetPlayer> PlayerEnteredRoom;
  Event<NetPlayer> PlayerLeftRoom;
  Event<NetPlayer> MasterClientSwitched;
  Event<const NetProps&> RoomPropertiesUpdated;  // the keys that changed (null: removed)
  Event<net::DisconnectReason> Disconnected;
  Event<> ConnectionFailed;  // could not connect, or the connection was lost
  // A connection that was up ended without our asking (before ConnectionFailed).
  Event<net::DisconnectReason> ConnectionLost;
  Event<NetworkView*, NetPlayer> OwnershipRequest;
  Event<NetworkView*, NetPlayer> OwnershipTransferred;
};

class NetworkClient : public DeviceSystem {
 public:
  using Clock = std::function<double()>;
  // A server that says nothing for this long while we keep polling is gone: it acknowledges
  // and answers our pings four times a second, and in a room streams come many times a second.
  static constexpr double SILENCE_LIMIT = 2.0;
  // A connection not up after this long failed (a server that is not there never answers; on
  // a bad line the handshake takes a few tries).
  static constexpr double CONNECT_LIMIT = 10.0;
  // One long frame (a scene load) counts as at most this much silence: what the server sent
  // meanwhile waits in the socket.
  static constexpr double MAX_SILENT_FRAME = 0.1;
  // `clock`: local seconds (monotonic); empty: the steady clock.
  explicit NetworkClient(Clock clock = {});
  ~NetworkClient() override;

  int Priority() const override { return -100; }
  void BeginFrame() override;
  void EndFrame() override;

  NetworkEvents events;

  // Connection.
  bool Connect(const ConnectSettings& settings);
  void Disconnect();
  ClientState state() const { return state_; }
  bool isConnected() const { return state_ >= ClientState::ConnectedToMaster; }
  bool inLobby() const { return state_ == ClientState::InLobby; }
  bool inRoom() const { return state_ == ClientState::InRoom; }
  const std::string& appVersion() const { return settings_.appVersion; }

  // Server clock in seconds: the same on every device to within a few ms, never backwards.
  double ServerTime();
  bool hasServerTime() const { return haveTime_; }
  // The latest round trip to the service in milliseconds; 0 before the first answer.
  int ping() const { return pingMs_; }

  // Lobby.
  bool JoinLobby();
  bool LeaveLobby();
  const std::vector<RoomInfo>& roomList() const { return roomList_; }

  // Rooms.
  bool CreateRoom(const std::string& name, const RoomOptions& options);
  bool JoinRoom(const std::string& name, const std::string& password = "");
  bool JoinRandomRoom(const NetProps& expected, int expectedMaxPlayers);
  bool LeaveRoom();
  const NetRoom* room() const { return inRoom() ? &room_ : nullptr; }
  void SetRoomProperties(const NetProps& props);
  void SetRoomState(bool isOpen, bool isVisible, int maxPlayers);

  // Players.
  const std::string& nickName() const { return nickName_; }
  void SetNickName(const std::string& name);
  NetPlayer localPlayer() const;
  int localActor() const { return actor_; }
  bool isMasterClient() const { return inRoom() && room_.masterClientId == actor_; }
  NetPlayer PlayerOf(int actor) const;

  // Scenes: the master's LoadLevel becomes the room's scene; joiners load it when syncing.
  bool automaticallySyncScene = true;
  void LoadLevel(const std::string& scene);
  // While false, nothing received is delivered (kept in order until it is true again).
  bool isMessageQueueRunning = true;

  // Objects.
  GameObject* Instantiate(const std::string& templateName, const Vector3& position,
                          const Quaternion& rotation, uint8_t group = 0, const NetArray& data = {});
  void Destroy(GameObject* go);
  NetworkView* FindView(int viewId) const;

  // Stream sends per second.
  float serializationRate = 20.0f;

  // Called by views.
  void RegisterView(NetworkView* view);
  void UnregisterView(NetworkView* view);
  void SendRpc(NetworkView& view, const std::string& method, RpcTarget target, const NetArray& args);
  void SendRequestOwnership(NetworkView& view);
  void SendTransferOwnership(NetworkView& view, int actor);

  // Counters for tests and diagnostics.
  struct Stats {
    uint64_t packetsIn = 0, packetsOut = 0, malformed = 0, ignored = 0;
  } stats;

 private:
  struct Incoming {
    enum class Kind : uint8_t { Message, Stream, Connected, Disconnected } kind;
    net::MsgType type{};
    net::Bytes data;
    uint32_t reason = 0;
  };
  template <class M>
  void Send(const M& msg) {
    net::AppendMessage(outbox_, msg);
  }
  void OnTransportEvent(const net::NetEvent& e);
  bool Paused() const;
  void Deliver(Incoming& in);
  // Decodes what the server sent through the message table and hands it to its handler.
  void Handle(net::MsgType type, std::span<const uint8_t> payload);
  void Handle(const net::LobbyJoinedMsg&);
  void Handle(const net::ActorJoinedMsg& m);
  void Handle(const net::ActorLeftMsg& m);
  void Handle(const net::MasterChangedMsg& m);
  void Handle(const net::RoomPropsMsg& m);
  void Handle(const net::RoomStateMsg& m);
  void Handle(const net::NicknameMsg& m);
  void Handle(const net::SceneChangedMsg& m);
  void Handle(const net::LeftRoomMsg&);
  void HandleStream(std::span<const uint8_t> packet);
  void Handle(const net::WelcomeMsg& m);
  void Handle(const net::PongMsg& m);
  void Handle(const net::RoomListMsg& m);
  void Handle(const net::JoinedRoomMsg& m);
  void Handle(const net::OpFailedMsg& m);
  void Handle(const net::SpawnMsg& m);
  void Handle(const net::DestroyedMsg& m);
  void Handle(const net::RpcRelayMsg& m);
  void Handle(const net::OwnershipRequestMsg& m);
  void Handle(const net::OwnershipChangedMsg& m);
  void Handle(const net::HandOverMsg& m);
  template <class M>
  void SendRoomRequest(const M& msg, net::FailedOp op);
  void OnLostConnection(uint32_t reason);
  // Ends a connection whose server has been silent too long.
  void CheckSilence();
  void ClearRoom();
  void SendStreams();
  void SendPings();
  int NextViewId();
  void LoadSceneOnce(const std::string& scene);
  double LocalNow() const { return clock_(); }

  Clock clock_;
  ConnectSettings settings_;
  std::unique_ptr<net::ClientTransport> transport_;
  ClientState state_ = ClientState::Disconnected;
  std::deque<Incoming> inbox_;
  net::Bytes outbox_;
  std::string nickName_;
  int actor_ = 0;
  NetRoom room_;
  std::vector<RoomInfo> roomList_;
  std::unordered_map<int, Ref<NetworkView>> views_;
  int lastViewSlot_ = 0;
  double nextStreamSend_ = 0;
  // Clock sync: the sample with the shortest round trip among the recent ones.
  struct TimeSample {
    double rtt, offset;
  };
  std::vector<TimeSample> samples_;
  double offset_ = 0, lastServerTime_ = 0, nextPing_ = 0;
  int pingsSent_ = 0;
  double silentFor_ = 0, lastPoll_ = -1;
  bool heard_ = false;
  int pingMs_ = 0;
  bool haveTime_ = false;
  // The room request in flight, repeated to the server it is handed over to.
  net::Bytes roomRequest_;
  net::FailedOp roomRequestOp_ = net::FailedOp::JoinRoom;
  int handOvers_ = 0;
  bool handingOver_ = false;
  std::string host_;
  uint16_t port_ = 0;
  std::string sceneRequested_;
  long long sceneRequestFrame_ = -1;
};

}  // namespace bf
