/*
 * Runs the client side of the room service as a state machine driven by the frame. BeginFrame
 * polls the transport, queues what arrives and delivers it in order to the Handle overloads,
 * stopping while the queue is paused; EndFrame adds pings and state streams and sends the outbox.
 * Requests check the state, queue a message and move the state on, and the server's answer moves
 * it further. A loss noticed by the transport or by the silence check goes through the same inbox,
 * behind what arrived before it.
 */
#include "platform/net/network_client.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/net/wire/enet_transport.h"

namespace bf {

using namespace bf::net;

namespace {
// A steady clock does not jump when the system time is set, so round trips and send intervals
// measured with it stay right.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
constexpr size_t MAX_TIME_SAMPLES = 8;
constexpr size_t STREAM_PACKET_BUDGET = 1100;
constexpr size_t MAX_INBOX = 20000;
constexpr int MAX_HAND_OVERS = 3;  // per request: servers never pass a player round in circles
}  // namespace

NetworkClient::NetworkClient(Clock clock) : clock_(clock ? std::move(clock) : Clock(SteadySeconds)) {}

// Only the transport is told; no events fire and the room is not cleared here.
NetworkClient::~NetworkClient() {
  if (transport_) transport_->Disconnect(static_cast<uint32_t>(DisconnectReason::ClientLeft));
}

// ---- connection ----

bool NetworkClient::Connect(const ConnectSettings& settings) {
  // A second call starts nothing: it gives true when the connection is already up and false while
  // it is still on its way up or down.
  if (state_ != ClientState::Disconnected) {
    if (isConnected()) return true;
    return false;
  }
  settings_ = settings;
  std::string error;
  if (settings.transportFactory) {
    transport_ = settings.transportFactory();
  } else {
    std::string host = settings.serverAddress;
    uint16_t port = settings.port;
    if (host.empty()) {
      host = "127.0.0.1";
      port = Network::EmbeddedServerPort();
      // A port written after the last colon of the address wins over the port setting.
      if (port == 0) error = "the embedded server did not start";
    } else if (auto colon = host.rfind(':'); colon != std::string::npos) {
      port = static_cast<uint16_t>(std::atoi(host.c_str() + colon + 1));
      host.resize(colon);
    }
    if (error.empty()) transport_ = CreateEnetClient(host, port, &error);
    host_ = host, port_ = port;
  }
  if (!transport_) {
    Log::Error("network: cannot connect: " + error);
    return false;
  }
  state_ = ClientState::Connecting;
  // The silence count starts afresh. With lastPoll_ at -1 the first frame counts as no time, so
  // the time before this call is not held against the server.
  silentFor_ = 0;
  lastPoll_ = -1;
  samples_.clear();
  haveTime_ = false;
  pingsSent_ = 0;
  handingOver_ = false;
  return true;
}

// The room is on another server: connect there and repeat the request. The player sees one
// join; what the first server sent after the hand-over is dropped with its connection.
void NetworkClient::Handle(const HandOverMsg& m) {
  // Only a room request still waiting for its answer can be handed over.
  if (state_ != ClientState::Joining || roomRequest_.empty()) return;
  std::string host = m.host.empty() ? host_ : m.host, error;
  std::unique_ptr<ClientTransport> next;
  // Counted before the test, so three hand-overs are followed and the fourth fails the request. A
  // transport from the settings' factory cannot be redirected, since the new one is made for ENet.
  if (++handOvers_ <= MAX_HAND_OVERS && !settings_.transportFactory && m.port != 0)
    next = CreateEnetClient(host, m.port, &error);
  if (!next) {
    Log::Warn("network: cannot follow the hand-over to " + host + ":" + std::to_string(m.port) + " " + error);
    // Ends as a failure of the request the player made. The old transport has not been touched
    // yet, so the client stays connected and can ask again.
    Handle(OpFailedMsg{roomRequestOp_, FailureCode::RoomMissing});
    return;
  }
  Log::Info("network: handed over to " + host + ":" + std::to_string(m.port));
  transport_->Disconnect(static_cast<uint32_t>(DisconnectReason::ClientLeft));
  transport_ = std::move(next);
  host_ = host, port_ = m.port;
  // BeginFrame has already moved the message being handled out of the queue, so clearing it does
  // not pull that message away.
  inbox_.clear();
  outbox_.clear();
  // Back to Connecting, the one state in which WelcomeMsg is accepted; handingOver_ makes the
  // welcome repeat the request instead of raising events.
  state_ = ClientState::Connecting;
  handingOver_ = true;
  // Another server keeps another clock; nothing of the room depends on the old one yet.
  samples_.clear();
  haveTime_ = false;
  // ServerTime does not run back, so the old maximum would hold the time still if the new server's
  // clock were behind it.
  lastServerTime_ = 0;
  pingsSent_ = 0;
}

// Sends a room request and keeps an encoded copy of it, so that a hand-over can repeat it without
// knowing which kind it was. The hand-over count starts again because its limit holds per request.
template <class M>
void NetworkClient::SendRoomRequest(const M& msg, FailedOp op) {
  Send(msg);
  roomRequest_.clear();
  AppendMessage(roomRequest_, msg);
  roomRequestOp_ = op;
  handOvers_ = 0;
}

void NetworkClient::Disconnect() {
  if (state_ == ClientState::Disconnected) return;
  if (transport_) {
    // What was queued during this frame still goes out ahead of the disconnect.
    transport_->Send(Channel::Reliable, outbox_);
    transport_->Flush();
    transport_->Disconnect(static_cast<uint32_t>(DisconnectReason::ClientLeft));
  }
  outbox_.clear();
  OnLostConnection(static_cast<uint32_t>(DisconnectReason::ClientLeft));
}

// The single way down for a connection, whether the player left or the link failed. Everything is
// reset before the first event, so listeners find the client already disconnected and without a
// room.
void NetworkClient::OnLostConnection(uint32_t reason) {
  // Read first, because the steps below reset the state these come from.
  bool wasConnecting = state_ == ClientState::Connecting;
  bool wasUp = isConnected() || state_ == ClientState::Leaving;
  bool wasInRoom = inRoom();
  ClearRoom();
  transport_.reset();
  inbox_.clear();
  outbox_.clear();
  roomList_.clear();
  state_ = ClientState::Disconnected;
  if (wasInRoom) events.LeftRoom.Invoke();
  auto why = static_cast<DisconnectReason>(reason);
  // When the player leaves on purpose neither this event nor ConnectionFailed fires; Disconnected
  // comes last in both cases.
  if (why != DisconnectReason::ClientLeft && wasUp) events.ConnectionLost.Invoke(why);
  if (why != DisconnectReason::ClientLeft && (wasConnecting || reason != 0)) events.ConnectionFailed.Invoke();
  events.Disconnected.Invoke(why);
}

double NetworkClient::ServerTime() {
  if (!haveTime_) return 0.0;
  double t = LocalNow() + offset_;
  // A new pong can move offset_ back, and the maximum keeps the time from following it: after an
  // answer of 12.50, an estimate of 12.47 still gives 12.50 until the clock has caught up.
  lastServerTime_ = std::max(lastServerTime_, t);
  return lastServerTime_;
}

NetPlayer NetworkClient::localPlayer() const { return NetPlayer{actor_, nickName_, true}; }

NetPlayer NetworkClient::PlayerOf(int actor) const {
  auto it = room_.players.find(actor);
  if (it != room_.players.end()) return it->second;
  // Someone no longer in the room still gets a record with the number. Actor 0 does not count as
  // local, although actor_ is 0 outside a room.
  return NetPlayer{actor, "", actor != 0 && actor == actor_};
}

void NetworkClient::SetNickName(const std::string& name) {
  nickName_ = name.substr(0, MAX_NAME);
  // Without a connection the name is only stored; HelloMsg carries it to the server later.
  if (isConnected()) Send(SetNicknameMsg{nickName_});
}

// ---- frame ----

void NetworkClient::BeginFrame() {
  if (transport_) transport_->Poll([this](const NetEvent& e) { OnTransportEvent(e); });
  CheckSilence();
  // Asked again before each message, because handling one may start a scene load; the rest then
  // waits in order for a later frame.
  while (!inbox_.empty() && !Paused()) {
    // Moved out before delivery, since a hand-over or a lost connection clears inbox_ while the
    // message is being handled.
    Incoming in = std::move(inbox_.front());
    inbox_.pop_front();
    Deliver(in);
  }
}

void NetworkClient::CheckSilence() {
  double now = LocalNow();
  // One frame adds at most MAX_SILENT_FRAME, so a long stall of this device is not mistaken for
  // silence of the server.
  double frame = lastPoll_ < 0 ? 0.0 : std::min(now - lastPoll_, MAX_SILENT_FRAME);
  lastPoll_ = now;
  if (transport_ && transport_->HeardSinceAsked()) heard_ = true;
  // Reads and clears the flag in one step, so each frame needs a new sign of life to set the count
  // back to zero.
  silentFor_ = std::exchange(heard_, false) ? 0.0 : silentFor_ + frame;
  if (!transport_ || state_ == ClientState::Disconnected) return;
  double limit = state_ == ClientState::Connecting ? CONNECT_LIMIT : SILENCE_LIMIT;
  if (silentFor_ < limit) return;
  // What already arrived is still delivered (the server's last words, its own disconnect).
  bool told = std::any_of(inbox_.begin(), inbox_.end(),
                          [](const Incoming& in) { return in.kind == Incoming::Kind::Disconnected; });
  if (told) return;
  Log::Warn(state_ == ClientState::Connecting
                ? "network: no answer from the server; could not connect"
                : "network: the server has been silent for " + std::to_string(static_cast<int>(limit)) +
                      " s; connection lost");
  transport_->Disconnect(static_cast<uint32_t>(DisconnectReason::Timeout));
  // Queued rather than handled here, so that messages already waiting are delivered first. While
  // it waits, the check above keeps later frames from queueing a second one.
  Incoming in{Incoming::Kind::Disconnected};
  in.reason = static_cast<uint32_t>(DisconnectReason::Timeout);
  inbox_.push_back(std::move(in));
}

bool NetworkClient::Paused() const {
  if (!isMessageQueueRunning) return true;
  // A scene load is on its way: what follows belongs to the next scene.
  Device* d = Device::CurrentOrNull();
  return d && d->scenes().loadPending();
}

void NetworkClient::OnTransportEvent(const NetEvent& e) {
  stats.packetsIn += e.kind == NetEvent::Kind::Received;
  heard_ = true;
  if (e.kind == NetEvent::Kind::Connected) {
    inbox_.push_back({Incoming::Kind::Connected});
    return;
  }
  if (e.kind == NetEvent::Kind::Disconnected) {
    Incoming in{Incoming::Kind::Disconnected};
    in.reason = e.reason;
    inbox_.push_back(std::move(in));
    return;
  }
  // Connection events are queued above this test, so a full inbox cannot swallow a disconnect. The
  // limit is tested per packet, so the messages of one packet may carry the queue past it.
  if (inbox_.size() >= MAX_INBOX) {
    stats.ignored++;
    return;
  }
  if (e.channel == Channel::Stream) {
    // The bytes are copied because delivery may come frames later when the queue is paused.
    inbox_.push_back({Incoming::Kind::Stream, {}, Bytes(e.data.begin(), e.data.end())});
    return;
  }
  bool ok = ForEachMessage(e.data, [this](MsgType type, std::span<const uint8_t> payload) {
    inbox_.push_back({Incoming::Kind::Message, type, Bytes(payload.begin(), payload.end())});
  });
  if (!ok) stats.malformed++;
}

void NetworkClient::Deliver(Incoming& in) {
  switch (in.kind) {
    case Incoming::Kind::Connected: {
      HelloMsg hello;
      hello.appId = settings_.appId;
      hello.appVersion = settings_.appVersion;
      hello.nickname = nickName_;
      hello.keepAliveSeconds = settings_.keepAliveSeconds;
      Send(hello);
      // Kept quiet during a hand-over, where the player should see a single join.
      if (!handingOver_) events.Connected.Invoke();
      return;
    }
    case Incoming::Kind::Disconnected:
      Log::Warn(std::string("network: disconnected (") +
                DisconnectText(static_cast<DisconnectReason>(in.reason)) + ")");
      // A disconnect without a reason code is passed on as Timeout.
      return OnLostConnection(in.reason == 0 ? static_cast<uint32_t>(DisconnectReason::Timeout) : in.reason);
    case Incoming::Kind::Stream:
      return HandleStream(in.data);
    case Incoming::Kind::Message:
      return Handle(in.type, in.data);
  }
}

void NetworkClient::EndFrame() {
  if (!transport_) return;
  // Pings are queued in the outbox, so this has to come before the outbox is sent.
  SendPings();
  if (inRoom()) SendStreams();
  if (!outbox_.empty()) {
    transport_->Send(Channel::Reliable, outbox_);
    stats.packetsOut++;
    outbox_.clear();
  }
  transport_->Flush();
}

void NetworkClient::SendPings() {
  if (!isConnected()) return;
  double now = LocalNow();
  if (now < nextPing_) return;
  // A quick burst after connecting, then four a second: the answers (and the transport's
  // acknowledgements of them) tell us the server is there.
  nextPing_ = now + (pingsSent_ < 5 ? 0.1 : 0.25);
  pingsSent_++;
  // The pong brings this time back, so the round trip is measured on our own clock and no list of
  // open pings is needed.
  Send(PingMsg{now});
}

void NetworkClient::SendStreams() {
  double now = LocalNow();
  if (now < nextStreamSend_) return;
  // Counts from the planned time, so late frames do not lower the rate: at 10 sends a second, one
  // due at 5.00 and made at 5.03 puts the next at 5.10. After a long stall the maximum takes over,
  // and the missed sends are not made up in a burst.
  nextStreamSend_ = std::max(nextStreamSend_ + 1.0 / serializationRate, now);
  Bytes packet;
  NetMessageInfo info{localPlayer(), ServerTime(), nullptr};
  for (auto& [id, ref] : views_) {
    NetworkView* v = ref.get();
    if (!v || !v->isMine() || !v->gameObject()->activeInHierarchy()) continue;
    NetStream stream;
    info.view = v;
    // An entry over MAX_STREAM_ENTRY is left out whole for this round; the other views still go.
    if (!v->WriteStream(stream, info) || stream.bytes().size() > MAX_STREAM_ENTRY) continue;
    // With 1000 bytes packed, an entry of 200 would pass the budget of 1100, so the packet leaves
    // first and the entry opens the next one. The test for an empty packet avoids sending nothing
    // when a single entry is over the budget by itself.
    if (packet.size() + stream.bytes().size() + STREAM_ENTRY_OVERHEAD > STREAM_PACKET_BUDGET &&
        !packet.empty()) {
      transport_->Send(Channel::Stream, packet);
      stats.packetsOut++;
      packet.clear();
    }
    AppendStreamUp(packet, id, stream.bytes());
  }
  if (!packet.empty()) {
    transport_->Send(Channel::Stream, packet);
    stats.packetsOut++;
  }
}

// ---- received messages ----

void NetworkClient::Handle(MsgType type, std::span<const uint8_t> p) {
  // Decoding picks the message type and calls the Handle overload for it.
  DecodeResult result = ServerMessages::Decode(type, p, [this](const auto& m) { Handle(m); });
  if (result == DecodeResult::Decoded) return;
  // Any failed decode is counted, but only a malformed message is logged.
  stats.malformed++;
  if (result == DecodeResult::Malformed)
    Log::Warn("network: dropped a malformed message " + std::to_string(static_cast<int>(type)));
}

void NetworkClient::Handle(const LobbyJoinedMsg&) {
  if (state_ != ClientState::JoiningLobby && state_ != ClientState::ConnectedToMaster) return;
  state_ = ClientState::InLobby;
  events.JoinedLobby.Invoke();
}

void NetworkClient::Handle(const ActorJoinedMsg& m) {
  if (!inRoom()) return;
  // Marked as not local, because this device's own entry comes with JoinedRoomMsg.
  NetPlayer pl{m.actor.number, m.actor.nickname, false};
  room_.players[pl.actorNumber] = pl;
  events.PlayerEnteredRoom.Invoke(pl);
}

void NetworkClient::Handle(const ActorLeftMsg& m) {
  if (!inRoom()) return;
  // Copied before the entry is erased, so the event can still give the player's name.
  NetPlayer pl = PlayerOf(m.actor);
  room_.players.erase(m.actor);
  events.PlayerLeftRoom.Invoke(pl);
}

void NetworkClient::Handle(const MasterChangedMsg& m) {
  if (!inRoom()) return;
  room_.masterClientId = m.actor;
  events.MasterClientSwitched.Invoke(PlayerOf(m.actor));
}

void NetworkClient::Handle(const RoomPropsMsg& m) {
  if (!inRoom()) return;
  // A null value removes the key. The event gets just the changes, nulls included, not the whole
  // set.
  for (auto& [k, v] : m.props)
    if (v.isNull())
      room_.customProperties.erase(k);
    else
      room_.customProperties[k] = v;
  events.RoomPropertiesUpdated.Invoke(m.props);
}

void NetworkClient::Handle(const RoomStateMsg& m) {
  if (!inRoom()) return;
  room_.isOpen = m.isOpen, room_.isVisible = m.isVisible, room_.maxPlayers = m.maxPlayers;
}

void NetworkClient::Handle(const NicknameMsg& m) {
  if (!inRoom()) return;
  if (auto it = room_.players.find(m.actor.number); it != room_.players.end())
    it->second.nickName = m.actor.nickname;
}

void NetworkClient::Handle(const SceneChangedMsg& m) {
  if (!inRoom()) return;
  room_.scene = m.scene;
  if (automaticallySyncScene && !m.scene.empty()) LoadSceneOnce(m.scene);
}

void NetworkClient::Handle(const LeftRoomMsg&) {
  // Until this answer comes the state stays Leaving, in which new room and lobby requests are
  // refused.
  if (state_ == ClientState::Leaving) state_ = ClientState::ConnectedToMaster;
}

void NetworkClient::Handle(const WelcomeMsg& m) {
  if (state_ != ClientState::Connecting) return;
  state_ = ClientState::ConnectedToMaster;
  // A first estimate that ignores the travel time of the message; the pongs refine it.
  offset_ = m.serverTime - LocalNow();
  haveTime_ = true;
  nextPing_ = LocalNow();
  if (transport_) transport_->SetTimeout(settings_.keepAliveSeconds);
  if (handingOver_) {  // the request goes on where the room is
    handingOver_ = false;
    state_ = ClientState::Joining;
    // BeginPacket sees to the start of the outbox, so the first byte of the saved request packet
    // is skipped and only its message is added.
    BeginPacket(outbox_);
    outbox_.insert(outbox_.end(), roomRequest_.begin() + 1, roomRequest_.end());
    return;
  }
  events.ConnectedToMaster.Invoke();
}

void NetworkClient::Handle(const PongMsg& m) {
  double now = LocalNow();
  double rtt = now - m.clientTime;
  if (rtt < 0 || rtt > 10) return;
  pingMs_ = static_cast<int>(rtt * 1000.0 + 0.5);
  // Assumes the server answered halfway through the round trip. Sent at 100.0 and back at 100.2
  // with server time 500.1, the trip took 0.2 and the offset is 500.1 + 0.1 - 100.2 = 400.0.
  samples_.push_back({rtt, m.serverTime + rtt / 2 - now});
  if (samples_.size() > MAX_TIME_SAMPLES) samples_.erase(samples_.begin());
  // The error of a sample can be at most half its round trip, so the quickest one is trusted most.
  // Old samples drop out after eight, which lets the offset follow clocks that drift apart.
  auto best = std::min_element(samples_.begin(), samples_.end(),
                               [](const TimeSample& a, const TimeSample& b) { return a.rtt < b.rtt; });
  offset_ = best->offset;
  haveTime_ = true;
}

void NetworkClient::Handle(const RoomListMsg& m) {
  // A full list replaces ours; otherwise the message holds only changes, matched to our entries by
  // room name.
  if (m.full) roomList_.clear();
  for (const RoomListEntry& e : m.changed) {
    RoomInfo info{e.name, e.playerCount, e.maxPlayers, e.isOpen, e.isLocked, e.listedProps};
    auto it =
        std::find_if(roomList_.begin(), roomList_.end(), [&](const RoomInfo& r) { return r.name == e.name; });
    if (it != roomList_.end())
      *it = std::move(info);
    else
      roomList_.push_back(std::move(info));
  }
  for (const std::string& name : m.removed)
    std::erase_if(roomList_, [&](const RoomInfo& r) { return r.name == name; });
  events.RoomListUpdated.Invoke();
}

void NetworkClient::Handle(const JoinedRoomMsg& m) {
  // An answer that arrives after the request was given up must not put the client in a room.
  if (state_ != ClientState::Joining) return;
  state_ = ClientState::InRoom;
  actor_ = m.actor;
  room_ = NetRoom{};
  room_.name = m.name;
  room_.maxPlayers = m.state.maxPlayers;
  room_.isOpen = m.state.isOpen;
  room_.isVisible = m.state.isVisible;
  room_.isLocked = m.isLocked;
  room_.customProperties = m.props;
  room_.lobbyKeys = m.lobbyKeys;
  room_.masterClientId = m.master;
  room_.scene = m.scene;
  for (const ActorEntry& a : m.actors)
    room_.players[a.number] = NetPlayer{a.number, a.nickname, a.number == actor_};
  // View ids contain the actor number, so the slots can start again in each room.
  lastViewSlot_ = 0;
  nextStreamSend_ = LocalNow();
  // Asked for before the events, so a listener that calls LoadLevel with the same scene is caught
  // by LoadSceneOnce and does not load it twice.
  if (automaticallySyncScene && !m.scene.empty()) LoadSceneOnce(m.scene);
  if (m.created) events.CreatedRoom.Invoke();
  events.JoinedRoom.Invoke();
}

void NetworkClient::Handle(const OpFailedMsg& m) {
  // Set before the event, so a listener can make its next request at once, such as creating a room
  // when no random one matched. It is ConnectedToMaster even if the request was made from the
  // lobby.
  if (state_ == ClientState::Joining) state_ = ClientState::ConnectedToMaster;
  std::string text = FailureText(m.code);
  switch (m.op) {
    case FailedOp::CreateRoom:
      return events.CreateRoomFailed.Invoke(m.code, text);
    case FailedOp::JoinRoom:
      return events.JoinRoomFailed.Invoke(m.code, text);
    case FailedOp::JoinRandom:
      return events.JoinRandomFailed.Invoke(m.code, text);
    default:
      return;
  }
}

void NetworkClient::Handle(const SpawnMsg& m) {
  if (!inRoom()) return;
  // One known id is enough to drop the whole spawn, so a repeated message does not make a second
  // object.
  for (int id : m.viewIds)
    if (FindView(id)) {
      stats.ignored++;
      return;
    }
  bool fits = true;
  GameObject* go = ObjectTemplates::Instantiate(m.templateName, m.position, m.rotation, [&](GameObject& g) {
    auto views = g.GetComponentsInChildren<NetworkView>(true);
    // Ids and views are paired by their order, so the template must have the same views in the
    // same order on all devices. On a mismatch no id is assigned, and the object is destroyed once
    // Instantiate has returned.
    if (views.size() != m.viewIds.size()) {
      fits = false;
      return;
    }
    for (size_t i = 0; i < views.size(); ++i)
      views[i]->Assign(m.viewIds[i], m.sender, m.sender, m.data, m.group);
  });
  if (go && !fits) {
    Log::Error("network: template " + m.templateName + " has another number of views than its spawn");
    Device::Current().world().Destroy(go);
  }
}

void NetworkClient::Handle(const DestroyedMsg& m) {
  if (NetworkView* v = FindView(m.viewId)) {
    // Taken out first, so messages still in the queue no longer find the view.
    UnregisterView(v);
    Device::Current().world().Destroy(v->gameObject());
  }
}

void NetworkClient::Handle(const RpcRelayMsg& m) {
  NetworkView* v = FindView(m.viewId);
  // The view may have been destroyed while the call was on its way, so this is counted but not
  // logged.
  if (!v) {
    stats.ignored++;
    return;
  }
  WireReader r(m.args);
  NetArray args = r.Values();
  // The arguments are read completely before the call, so a damaged block runs no handler at all.
  if (!r.ok()) {
    stats.malformed++;
    return;
  }
  NetMessageInfo info{PlayerOf(m.sender), m.serverTime, v};
  if (!v->InvokeRPC(m.method, args, info))
    Log::Warn("network: no handler of \"" + m.method + "\" fits on view " + std::to_string(m.viewId));
}

void NetworkClient::HandleStream(std::span<const uint8_t> packet) {
  if (!inRoom()) return;
  double ts = 0;
  bool ok = ForEachStreamDown(packet, ts, [&](const StreamEntry& e) {
    NetworkView* v = FindView(e.viewId);
    // The server lets only owners stream; a view whose owner changed meanwhile ignores the rest.
    int owner = v ? (v->ownerActorNr() != 0 ? v->ownerActorNr() : room_.masterClientId) : 0;
    // A view with owner number 0 is streamed by the master client, so the sender is compared with
    // that one. Our own views are skipped, or received state would overwrite what this device
    // decides.
    if (!v || owner != e.sender || v->isMine()) {
      stats.ignored++;
      return;
    }
    NetStream stream(e.data);
    v->ReadStream(stream, NetMessageInfo{PlayerOf(e.sender), ts, v});
  });
  if (!ok) stats.malformed++;
}

void NetworkClient::Handle(const OwnershipRequestMsg& m) {
  NetworkView* v = FindView(m.viewId);
  if (!v || !v->isMine()) return;
  NetPlayer requester = PlayerOf(m.requester);
  // Fixed refuses without a word and Takeover gives the view away at once; with any other option
  // the listeners below decide, and nothing changes unless they transfer it.
  if (v->ownershipTransfer == OwnershipOption::Fixed) return;
  if (v->ownershipTransfer == OwnershipOption::Takeover) return v->TransferOwnership(m.requester);
  v->ownershipRequested.Invoke(v, requester);
  events.OwnershipRequest.Invoke(v, requester);
}

void NetworkClient::Handle(const OwnershipChangedMsg& m) {
  NetworkView* v = FindView(m.viewId);
  if (!v) return;
  // Set before the events, so listeners see the new owner on the view and get the previous one as
  // an argument.
  v->SetOwner(m.newOwner);
  NetPlayer previous = PlayerOf(m.previousOwner);
  v->ownershipTransferred.Invoke(v, previous);
  events.OwnershipTransferred.Invoke(v, previous);
}

// ---- requests ----

bool NetworkClient::JoinLobby() {
  // Being in the lobby already counts as success; in any other state the request is refused.
  if (state_ != ClientState::ConnectedToMaster) return state_ == ClientState::InLobby;
  state_ = ClientState::JoiningLobby;
  Send(JoinLobbyMsg{});
  return true;
}

bool NetworkClient::LeaveLobby() {
  if (state_ != ClientState::InLobby) return false;
  Send(LeaveLobbyMsg{});
  // Does not wait for an answer, unlike joining.
  state_ = ClientState::ConnectedToMaster;
  roomList_.clear();
  events.LeftLobby.Invoke();
  return true;
}

bool NetworkClient::CreateRoom(const std::string& name, const RoomOptions& o) {
  if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::InLobby) return false;
  CreateRoomMsg m;
  m.name = name;
  // The limit travels in one byte: 300 becomes 255, and -1 becomes 0, which leaves it to the
  // server.
  m.maxPlayers = static_cast<uint8_t>(std::clamp(o.maxPlayers, 0, 255));
  m.isOpen = o.isOpen;
  m.isVisible = o.isVisible;
  m.props = o.customRoomProperties;
  m.lobbyKeys = o.customRoomPropertiesForLobby;
  m.password = o.password;
  SendRoomRequest(m, FailedOp::CreateRoom);
  // Joining blocks further room requests until JoinedRoomMsg or OpFailedMsg arrives.
  state_ = ClientState::Joining;
  return true;
}

bool NetworkClient::JoinRoom(const std::string& name, const std::string& password) {
  if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::InLobby) return false;
  SendRoomRequest(JoinRoomMsg{name, password}, FailedOp::JoinRoom);
  state_ = ClientState::Joining;
  return true;
}

bool NetworkClient::JoinRandomRoom(const NetProps& expected, int expectedMaxPlayers) {
  if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::InLobby) return false;
  JoinRandomMsg m;
  m.expected = expected;
  m.expectedMaxPlayers = static_cast<uint8_t>(std::clamp(expectedMaxPlayers, 0, 255));
  SendRoomRequest(m, FailedOp::JoinRandom);
  state_ = ClientState::Joining;
  return true;
}

bool NetworkClient::LeaveRoom() {
  if (!inRoom()) return false;
  // The room is gone for the game at once, without waiting for the server. Messages for it that
  // are still on their way are then ignored, as inRoom() no longer holds.
  Send(LeaveRoomMsg{});
  ClearRoom();
  state_ = ClientState::Leaving;
  events.LeftRoom.Invoke();
  return true;
}

void NetworkClient::ClearRoom() {
  // Spawned objects belong to the room; they go with it.
  std::vector<GameObject*> spawned;
  // Collected first and destroyed afterwards, because destroying an object may change views_ while
  // it is being walked.
  for (auto& [id, ref] : views_)
    if (NetworkView* v = ref.get(); v && !v->isSceneView()) spawned.push_back(v->gameObject());
  if (Device* d = Device::CurrentOrNull())
    for (GameObject* go : spawned) d->world().Destroy(go);
  // Scene views stay registered, as they belong to the loaded scene and not to the room. Entries
  // whose view is gone are cleared out too.
  std::erase_if(views_, [](auto& kv) { return !kv.second || !kv.second->isSceneView(); });
  room_ = NetRoom{};
  actor_ = 0;
}

void NetworkClient::SetRoomProperties(const NetProps& props) {
  // The local copy is not touched here; it changes when the server's RoomPropsMsg comes back.
  if (inRoom()) Send(SetRoomPropsMsg{props});
}

void NetworkClient::SetRoomState(bool isOpen, bool isVisible, int maxPlayers) {
  if (!isMasterClient()) return;
  SetRoomStateMsg m;
  m.isOpen = isOpen, m.isVisible = isVisible,
  m.maxPlayers = static_cast<uint8_t>(std::clamp(maxPlayers, 0, 255));
  Send(m);
}

void NetworkClient::LoadSceneOnce(const std::string& scene) {
  Device& d = Device::Current();
  long long frame = d.time().frameCount;
  // The same scene may be asked for by the join, by a scene message and by the game itself. A
  // repeat is dropped within the same frame or while a load is pending; after that the same name
  // loads again, so a level can be restarted.
  if (scene == sceneRequested_ && (frame == sceneRequestFrame_ || d.scenes().loadPending())) return;
  sceneRequested_ = scene;
  sceneRequestFrame_ = frame;
  d.scenes().Load(scene);
}

void NetworkClient::LoadLevel(const std::string& scene) {
  // Only the master client tells the others; anyone else loads the scene for this device alone.
  // Storing the name first keeps a second call from sending it again.
  if (isMasterClient() && room_.scene != scene) {
    room_.scene = scene;
    Send(SetSceneMsg{scene});
  }
  LoadSceneOnce(scene);
}

// ---- views ----

NetworkView* NetworkClient::FindView(int viewId) const {
  auto it = views_.find(viewId);
  // The entry can outlive its view, so the result has to be tested even for an id that was
  // registered.
  return it == views_.end() ? nullptr : it->second.get();
}

void NetworkClient::RegisterView(NetworkView* view) {
  if (view->viewID() > 0) views_[view->viewID()] = Ref<NetworkView>(view);
}

void NetworkClient::UnregisterView(NetworkView* view) {
  auto it = views_.find(view->viewID());
  // If another view has taken over the id in the meantime, its entry stays.
  if (it != views_.end() && (it->second.get() == view || !it->second)) views_.erase(it);
}

int NetworkClient::NextViewId() {
  for (int i = 0; i < VIEW_ID_BLOCK - 1; ++i) {
    // Slots run from 1 to VIEW_ID_BLOCK - 1 and wrap round. With a block of 1000, actor 3 and slot
    // 5 give 3005, and slot 999 is followed by 1. Each actor has its own block, so ids need no
    // word from the server. Going on from the last slot puts off reuse of a freed id, which late
    // messages may still name.
    lastViewSlot_ = lastViewSlot_ % (VIEW_ID_BLOCK - 1) + 1;
    int id = actor_ * VIEW_ID_BLOCK + lastViewSlot_;
    if (!FindView(id)) return id;
  }
  // All slots of this actor are in use; 0 is not a valid id.
  return 0;
}

GameObject* NetworkClient::Instantiate(const std::string& templateName, const Vector3& position,
                                       const Quaternion& rotation, uint8_t group, const NetArray& data) {
  if (!inRoom()) {
    Log::Error("network: Instantiate of " + templateName + " outside a room");
    return nullptr;
  }
  InstantiateMsg m;
  m.templateName = templateName;
  m.position = position;
  m.rotation = rotation;
  m.group = group;
  m.data = data;
  bool ok = true;
  GameObject* go = ObjectTemplates::Instantiate(templateName, position, rotation, [&](GameObject& g) {
    auto views = g.GetComponentsInChildren<NetworkView>(true);
    // Leaving the callback early also skips the send at its end, so the server does not hear of a
    // spawn that failed.
    if (views.empty() || views.size() > MAX_VIEWS_PER_SPAWN) {
      ok = false;
      return;
    }
    for (NetworkView* v : views) {
      int id = NextViewId();
      if (id == 0) {
        ok = false;
        return;
      }
      v->Assign(id, actor_, actor_, data, group);
      m.viewIds.push_back(id);
    }
    // The spawn goes out before the object's Awake and Start run, so that remote calls they
    // make for its views reach the server after the views exist there.
    Send(m);
  });
  if (!go) return nullptr;
  if (!ok) {
    Log::Error("network: " + templateName + " has no network view, too many, or no view id is left");
    // Some views may have got their ids before the failure. Since nothing was sent, freeing them
    // here is enough.
    for (int id : m.viewIds)
      if (NetworkView* v = FindView(id)) UnregisterView(v);
    Device::Current().world().Destroy(go);
    return nullptr;
  }
  return go;
}

void NetworkClient::Destroy(GameObject* go) {
  if (!go) return;
  NetworkView* v = go->GetComponent<NetworkView>();
  // Without a view on the object itself, the first one below it stands for the whole. An object
  // with no view at all is destroyed on this device only.
  if (!v) {
    auto views = go->GetComponentsInChildren<NetworkView>(true);
    v = views.empty() ? nullptr : views.front();
  }
  if (v && inRoom()) {
    // Refused altogether: destroying it only here would leave this device without an object the
    // others still have.
    if (!v->isMine()) {
      Log::Warn("network: Destroy of view " + std::to_string(v->viewID()) + " that is not ours");
      return;
    }
    Send(DestroyMsg{{v->viewID()}});
  }
  if (v) UnregisterView(v);
  Device::Current().world().Destroy(go);
}

void NetworkClient::SendRpc(NetworkView& view, const std::string& method, RpcTarget target,
                            const NetArray& args) {
  if (!inRoom()) {
    // Offline: calls that include this device run here.
    if (target != RpcTarget::Others && target != RpcTarget::OthersBuffered)
      view.InvokeRPC(method, args, NetMessageInfo{localPlayer(), ServerTime(), &view});
    return;
  }
  // In a room nothing is called here, whatever the target; handlers run when an RpcRelayMsg
  // arrives.
  RpcMsg m;
  m.viewId = view.viewID();
  m.method = method;
  m.target = target;
  // The arguments are packed into one block inside the message, which the receiving side unpacks
  // in the same way.
  WireWriter w(m.args);
  w.Values(args);
  Send(m);
}

void NetworkClient::SendRequestOwnership(NetworkView& view) {
  // The owner changes only when OwnershipChangedMsg arrives, so isMine() must not be expected to
  // change right after the call.
  if (inRoom()) Send(RequestOwnershipMsg{{view.viewID()}});
}

void NetworkClient::SendTransferOwnership(NetworkView& view, int actor) {
  if (inRoom()) Send(TransferOwnershipMsg{view.viewID(), actor});
}

}  // namespace bf
