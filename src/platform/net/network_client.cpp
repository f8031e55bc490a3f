#include "platform/net/network_client.h"

#include <algorithm>
#include <chrono>

#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/net/wire/enet_transport.h"

namespace bf {

using namespace bf::net;

namespace {
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
constexpr size_t MAX_TIME_SAMPLES = 8;
constexpr size_t STREAM_PACKET_BUDGET = 1100;
constexpr size_t MAX_INBOX = 20000;
}  // namespace

NetworkClient::NetworkClient(Clock clock) : clock_(clock ? std::move(clock) : Clock(SteadySeconds)) {}

NetworkClient::~NetworkClient() {
  if (transport_) transport_->Disconnect(static_cast<uint32_t>(DisconnectReason::ClientLeft));
}

// ---- connection ----

bool NetworkClient::Connect(const ConnectSettings& settings) {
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
      if (port == 0) error = "the embedded server did not start";
    } else if (auto colon = host.rfind(':'); colon != std::string::npos) {
      port = static_cast<uint16_t>(std::atoi(host.c_str() + colon + 1));
      host.resize(colon);
    }
    if (error.empty()) transport_ = CreateEnetClient(host, port, &error);
  }
  if (!transport_) {
    Log::Error("network: cannot connect: " + error);
    return false;
  }
  state_ = ClientState::Connecting;
  samples_.clear();
  haveTime_ = false;
  pingsSent_ = 0;
  return true;
}

void NetworkClient::Disconnect() {
  if (state_ == ClientState::Disconnected) return;
  if (transport_) {
    transport_->Send(Channel::Reliable, outbox_);
    transport_->Flush();
    transport_->Disconnect(static_cast<uint32_t>(DisconnectReason::ClientLeft));
  }
  outbox_.clear();
  OnLostConnection(static_cast<uint32_t>(DisconnectReason::ClientLeft));
}

void NetworkClient::OnLostConnection(uint32_t reason) {
  bool wasConnecting = state_ == ClientState::Connecting;
  bool wasInRoom = inRoom();
  ClearRoom();
  transport_.reset();
  inbox_.clear();
  outbox_.clear();
  roomList_.clear();
  state_ = ClientState::Disconnected;
  if (wasInRoom) events.LeftRoom.Invoke();
  auto why = static_cast<DisconnectReason>(reason);
  if (why != DisconnectReason::ClientLeft && (wasConnecting || reason != 0)) events.ConnectionFailed.Invoke();
  events.Disconnected.Invoke(why);
}

double NetworkClient::ServerTime() {
  if (!haveTime_) return 0.0;
  double t = LocalNow() + offset_;
  lastServerTime_ = std::max(lastServerTime_, t);
  return lastServerTime_;
}

NetPlayer NetworkClient::localPlayer() const { return NetPlayer{actor_, nickName_, true}; }

NetPlayer NetworkClient::PlayerOf(int actor) const {
  auto it = room_.players.find(actor);
  if (it != room_.players.end()) return it->second;
  return NetPlayer{actor, "", actor != 0 && actor == actor_};
}

void NetworkClient::SetNickName(const std::string& name) {
  nickName_ = name.substr(0, MAX_NAME);
  if (isConnected()) Send(SetNicknameMsg{nickName_});
}

// ---- frame ----

void NetworkClient::BeginFrame() {
  if (transport_) transport_->Poll([this](const NetEvent& e) { OnTransportEvent(e); });
  while (!inbox_.empty() && !Paused()) {
    Incoming in = std::move(inbox_.front());
    inbox_.pop_front();
    Deliver(in);
  }
}

bool NetworkClient::Paused() const {
  if (!isMessageQueueRunning) return true;
  // A scene load is on its way: what follows belongs to the next scene.
  Device* d = Device::CurrentOrNull();
  return d && d->scenes().loadPending();
}

void NetworkClient::OnTransportEvent(const NetEvent& e) {
  stats.packetsIn += e.kind == NetEvent::Kind::Received;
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
  if (inbox_.size() >= MAX_INBOX) {
    stats.ignored++;
    return;
  }
  if (e.channel == Channel::Stream) {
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
      events.Connected.Invoke();
      return;
    }
    case Incoming::Kind::Disconnected:
      Log::Warn(std::string("network: disconnected (") +
                DisconnectText(static_cast<DisconnectReason>(in.reason)) + ")");
      return OnLostConnection(in.reason == 0 ? static_cast<uint32_t>(DisconnectReason::Timeout) : in.reason);
    case Incoming::Kind::Stream:
      return HandleStream(in.data);
    case Incoming::Kind::Message:
      return Handle(in.type, in.data);
  }
}

void NetworkClient::EndFrame() {
  if (!transport_) return;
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
  // A quick burst after connecting, then one a second.
  nextPing_ = now + (pingsSent_ < 5 ? 0.1 : 1.0);
  pingsSent_++;
  Send(PingMsg{now});
}

void NetworkClient::SendStreams() {
  double now = LocalNow();
  if (now < nextStreamSend_) return;
  nextStreamSend_ = std::max(nextStreamSend_ + 1.0 / serializationRate, now);
  Bytes packet;
  NetMessageInfo info{localPlayer(), ServerTime(), nullptr};
  for (auto& [id, ref] : views_) {
    NetworkView* v = ref.get();
    if (!v || !v->isMine() || !v->gameObject()->activeInHierarchy()) continue;
    NetStream stream;
    info.view = v;
    if (!v->WriteStream(stream, info) || stream.bytes().size() > MAX_STREAM_ENTRY) continue;
    if (packet.size() + stream.bytes().size() + 8 > STREAM_PACKET_BUDGET && !packet.empty()) {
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

template <class M>
bool NetworkClient::Decode(std::span<const uint8_t> payload, M& msg) {
  if (DecodeMessage(payload, msg)) return true;
  stats.malformed++;
  Log::Warn("network: dropped a malformed message " + std::to_string(static_cast<int>(M::TYPE)));
  return false;
}

void NetworkClient::Handle(MsgType type, std::span<const uint8_t> p) {
  switch (type) {
    case MsgType::Welcome: {
      WelcomeMsg m;
      if (Decode(p, m)) OnWelcome(m);
      return;
    }
    case MsgType::Pong: {
      PongMsg m;
      if (Decode(p, m)) OnPong(m);
      return;
    }
    case MsgType::LobbyJoined:
      if (state_ == ClientState::JoiningLobby || state_ == ClientState::ConnectedToMaster) {
        state_ = ClientState::InLobby;
        events.JoinedLobby.Invoke();
      }
      return;
    case MsgType::RoomList: {
      RoomListMsg m;
      if (Decode(p, m)) OnRoomList(m);
      return;
    }
    case MsgType::JoinedRoom: {
      JoinedRoomMsg m;
      if (Decode(p, m)) OnJoinedRoom(m);
      return;
    }
    case MsgType::OpFailed: {
      OpFailedMsg m;
      if (Decode(p, m)) OnFailed(m);
      return;
    }
    case MsgType::ActorJoined: {
      ActorJoinedMsg m;
      if (!Decode(p, m) || !inRoom()) return;
      NetPlayer pl{m.actor.number, m.actor.nickname, false};
      room_.players[pl.actorNumber] = pl;
      events.PlayerEnteredRoom.Invoke(pl);
      return;
    }
    case MsgType::ActorLeft: {
      ActorLeftMsg m;
      if (!Decode(p, m) || !inRoom()) return;
      NetPlayer pl = PlayerOf(m.actor);
      room_.players.erase(m.actor);
      events.PlayerLeftRoom.Invoke(pl);
      return;
    }
    case MsgType::MasterChanged: {
      MasterChangedMsg m;
      if (!Decode(p, m) || !inRoom()) return;
      room_.masterClientId = m.actor;
      events.MasterClientSwitched.Invoke(PlayerOf(m.actor));
      return;
    }
    case MsgType::RoomProps: {
      RoomPropsMsg m;
      if (!Decode(p, m) || !inRoom()) return;
      for (auto& [k, v] : m.props)
        if (v.isNull())
          room_.customProperties.erase(k);
        else
          room_.customProperties[k] = v;
      events.RoomPropertiesUpdated.Invoke(m.props);
      return;
    }
    case MsgType::RoomState: {
      RoomStateMsg m;
      if (!Decode(p, m) || !inRoom()) return;
      room_.isOpen = m.isOpen, room_.isVisible = m.isVisible, room_.maxPlayers = m.maxPlayers;
      return;
    }
    case MsgType::Nickname: {
      NicknameMsg m;
      if (!Decode(p, m) || !inRoom()) return;
      if (auto it = room_.players.find(m.actor.number); it != room_.players.end())
        it->second.nickName = m.actor.nickname;
      return;
    }
    case MsgType::Spawn: {
      SpawnMsg m;
      if (Decode(p, m)) OnSpawn(m);
      return;
    }
    case MsgType::Destroyed: {
      DestroyedMsg m;
      if (Decode(p, m)) OnDestroyed(m);
      return;
    }
    case MsgType::RpcRelay: {
      RpcRelayMsg m;
      if (Decode(p, m)) OnRpc(m);
      return;
    }
    case MsgType::OwnershipRequest: {
      OwnershipRequestMsg m;
      if (Decode(p, m)) OnOwnershipRequest(m);
      return;
    }
    case MsgType::OwnershipChanged: {
      OwnershipChangedMsg m;
      if (Decode(p, m)) OnOwnershipChanged(m);
      return;
    }
    case MsgType::SceneChanged: {
      SceneChangedMsg m;
      if (!Decode(p, m) || !inRoom()) return;
      room_.scene = m.scene;
      if (automaticallySyncScene && !m.scene.empty()) LoadSceneOnce(m.scene);
      return;
    }
    case MsgType::LeftRoom:
      if (state_ == ClientState::Leaving) state_ = ClientState::ConnectedToMaster;
      return;
    default:
      stats.malformed++;
      return;
  }
}

void NetworkClient::OnWelcome(const WelcomeMsg& m) {
  if (state_ != ClientState::Connecting) return;
  state_ = ClientState::ConnectedToMaster;
  offset_ = m.serverTime - LocalNow();
  haveTime_ = true;
  nextPing_ = LocalNow();
  if (transport_) transport_->SetTimeout(settings_.keepAliveSeconds);
  events.ConnectedToMaster.Invoke();
}

void NetworkClient::OnPong(const PongMsg& m) {
  double now = LocalNow();
  double rtt = now - m.clientTime;
  if (rtt < 0 || rtt > 10) return;
  pingMs_ = static_cast<int>(rtt * 1000.0 + 0.5);
  samples_.push_back({rtt, m.serverTime + rtt / 2 - now});
  if (samples_.size() > MAX_TIME_SAMPLES) samples_.erase(samples_.begin());
  auto best = std::min_element(samples_.begin(), samples_.end(),
                               [](const TimeSample& a, const TimeSample& b) { return a.rtt < b.rtt; });
  offset_ = best->offset;
  haveTime_ = true;
}

void NetworkClient::OnRoomList(const RoomListMsg& m) {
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

void NetworkClient::OnJoinedRoom(const JoinedRoomMsg& m) {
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
  lastViewSlot_ = 0;
  nextStreamSend_ = LocalNow();
  if (automaticallySyncScene && !m.scene.empty()) LoadSceneOnce(m.scene);
  if (m.created) events.CreatedRoom.Invoke();
  events.JoinedRoom.Invoke();
}

void NetworkClient::OnFailed(const OpFailedMsg& m) {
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

void NetworkClient::OnSpawn(const SpawnMsg& m) {
  if (!inRoom()) return;
  for (int id : m.viewIds)
    if (FindView(id)) {
      stats.ignored++;
      return;
    }
  bool fits = true;
  GameObject* go = ObjectTemplates::Instantiate(m.templateName, m.position, m.rotation, [&](GameObject& g) {
    auto views = g.GetComponentsInChildren<NetworkView>(true);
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

void NetworkClient::OnDestroyed(const DestroyedMsg& m) {
  if (NetworkView* v = FindView(m.viewId)) {
    UnregisterView(v);
    Device::Current().world().Destroy(v->gameObject());
  }
}

void NetworkClient::OnRpc(const RpcRelayMsg& m) {
  NetworkView* v = FindView(m.viewId);
  if (!v) {
    stats.ignored++;
    return;
  }
  WireReader r(m.args);
  NetArray args = r.Values();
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
    if (!v || owner != e.sender || v->isMine()) {
      stats.ignored++;
      return;
    }
    NetStream stream(e.data);
    v->ReadStream(stream, NetMessageInfo{PlayerOf(e.sender), ts, v});
  });
  if (!ok) stats.malformed++;
}

void NetworkClient::OnOwnershipRequest(const OwnershipRequestMsg& m) {
  NetworkView* v = FindView(m.viewId);
  if (!v || !v->isMine()) return;
  NetPlayer requester = PlayerOf(m.requester);
  if (v->ownershipTransfer == OwnershipOption::Fixed) return;
  if (v->ownershipTransfer == OwnershipOption::Takeover) return v->TransferOwnership(m.requester);
  v->ownershipRequested.Invoke(v, requester);
  events.OwnershipRequest.Invoke(v, requester);
}

void NetworkClient::OnOwnershipChanged(const OwnershipChangedMsg& m) {
  NetworkView* v = FindView(m.viewId);
  if (!v) return;
  v->SetOwner(m.newOwner);
  NetPlayer previous = PlayerOf(m.previousOwner);
  v->ownershipTransferred.Invoke(v, previous);
  events.OwnershipTransferred.Invoke(v, previous);
}

// ---- requests ----

bool NetworkClient::JoinLobby() {
  if (state_ != ClientState::ConnectedToMaster) return state_ == ClientState::InLobby;
  state_ = ClientState::JoiningLobby;
  Send(JoinLobbyMsg{});
  return true;
}

bool NetworkClient::LeaveLobby() {
  if (state_ != ClientState::InLobby) return false;
  Send(LeaveLobbyMsg{});
  state_ = ClientState::ConnectedToMaster;
  roomList_.clear();
  events.LeftLobby.Invoke();
  return true;
}

bool NetworkClient::CreateRoom(const std::string& name, const RoomOptions& o) {
  if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::InLobby) return false;
  CreateRoomMsg m;
  m.name = name;
  m.maxPlayers = static_cast<uint8_t>(std::clamp(o.maxPlayers, 0, 255));
  m.isOpen = o.isOpen;
  m.isVisible = o.isVisible;
  m.props = o.customRoomProperties;
  m.lobbyKeys = o.customRoomPropertiesForLobby;
  m.password = o.password;
  Send(m);
  state_ = ClientState::Joining;
  return true;
}

bool NetworkClient::JoinRoom(const std::string& name, const std::string& password) {
  if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::InLobby) return false;
  Send(JoinRoomMsg{name, password});
  state_ = ClientState::Joining;
  return true;
}

bool NetworkClient::JoinRandomRoom(const NetProps& expected, int expectedMaxPlayers) {
  if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::InLobby) return false;
  JoinRandomMsg m;
  m.expected = expected;
  m.expectedMaxPlayers = static_cast<uint8_t>(std::clamp(expectedMaxPlayers, 0, 255));
  Send(m);
  state_ = ClientState::Joining;
  return true;
}

bool NetworkClient::LeaveRoom() {
  if (!inRoom()) return false;
  Send(LeaveRoomMsg{});
  ClearRoom();
  state_ = ClientState::Leaving;
  events.LeftRoom.Invoke();
  return true;
}

void NetworkClient::ClearRoom() {
  // Spawned objects belong to the room; they go with it.
  std::vector<GameObject*> spawned;
  for (auto& [id, ref] : views_)
    if (NetworkView* v = ref.get(); v && !v->isSceneView()) spawned.push_back(v->gameObject());
  if (Device* d = Device::CurrentOrNull())
    for (GameObject* go : spawned) d->world().Destroy(go);
  std::erase_if(views_, [](auto& kv) { return !kv.second || !kv.second->isSceneView(); });
  room_ = NetRoom{};
  actor_ = 0;
}

void NetworkClient::SetRoomProperties(const NetProps& props) {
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
  if (scene == sceneRequested_ && (frame == sceneRequestFrame_ || d.scenes().loadPending())) return;
  sceneRequested_ = scene;
  sceneRequestFrame_ = frame;
  d.scenes().Load(scene);
}

void NetworkClient::LoadLevel(const std::string& scene) {
  if (isMasterClient() && room_.scene != scene) {
    room_.scene = scene;
    Send(SetSceneMsg{scene});
  }
  LoadSceneOnce(scene);
}

// ---- views ----

NetworkView* NetworkClient::FindView(int viewId) const {
  auto it = views_.find(viewId);
  return it == views_.end() ? nullptr : it->second.get();
}

void NetworkClient::RegisterView(NetworkView* view) {
  if (view->viewID() > 0) views_[view->viewID()] = Ref<NetworkView>(view);
}

void NetworkClient::UnregisterView(NetworkView* view) {
  auto it = views_.find(view->viewID());
  if (it != views_.end() && (it->second.get() == view || !it->second)) views_.erase(it);
}

int NetworkClient::NextViewId() {
  for (int i = 0; i < VIEW_ID_BLOCK - 1; ++i) {
    lastViewSlot_ = lastViewSlot_ % (VIEW_ID_BLOCK - 1) + 1;
    int id = actor_ * VIEW_ID_BLOCK + lastViewSlot_;
    if (!FindView(id)) return id;
  }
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
  if (!v) {
    auto views = go->GetComponentsInChildren<NetworkView>(true);
    v = views.empty() ? nullptr : views.front();
  }
  if (v && inRoom()) {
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
  RpcMsg m;
  m.viewId = view.viewID();
  m.method = method;
  m.target = target;
  WireWriter w(m.args);
  w.Values(args);
  Send(m);
}

void NetworkClient::SendRequestOwnership(NetworkView& view) {
  if (inRoom()) Send(RequestOwnershipMsg{{view.viewID()}});
}

void NetworkClient::SendTransferOwnership(NetworkView& view, int actor) {
  if (inRoom()) Send(TransferOwnershipMsg{view.viewID(), actor});
}

}  // namespace bf
