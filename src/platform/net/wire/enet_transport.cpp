#include "platform/net/wire/enet_transport.h"

#include <enet/enet.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

namespace bf::net {

namespace {
constexpr uint32_t HOST_PEERS = 4000;
constexpr size_t CHANNELS = 2;

void InitEnet() {
  static std::once_flag once;
  std::call_once(once, [] { enet_initialize(); });
}

enet_uint32 PacketFlags(Channel channel) {
  return channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
}

void SendTo(ENetPeer* peer, Channel channel, std::span<const uint8_t> data) {
  ENetPacket* p = enet_packet_create(data.data(), data.size(), PacketFlags(channel));
  if (enet_peer_send(peer, static_cast<enet_uint8>(channel), p) != 0) enet_packet_destroy(p);
}

// Root may go past the system's cap (SO_*BUFFORCE); anyone else gets at most the cap.
void SizeSocketBuffer(ENetSocket socket, int forced, int plain, uint32_t bytes) {
  if (bytes == 0) return;
  int value = static_cast<int>(bytes);
  if (setsockopt(socket, SOL_SOCKET, forced, &value, sizeof value) != 0)
    setsockopt(socket, SOL_SOCKET, plain, &value, sizeof value);
}

// ENet drops unreliable packets when it guesses at congestion; streams are small and paced,
// so a peer keeps its full rate.
void KeepFullThrottle(ENetPeer* peer) {
  enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
}

// A datagram that asks for a new connection: addressed to no peer yet, first command CONNECT.
bool IsConnectRequest(const uint8_t* data, size_t size) {
  if (size < 2) return false;
  const unsigned header = (unsigned(data[0]) << 8) | data[1];
  if ((header & ~unsigned(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK)) !=
      ENET_PROTOCOL_MAXIMUM_PEER_ID)
    return false;
  const size_t commandAt = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
  return size > commandAt && (data[commandAt] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
}

// ENet doubles a reliable command's retransmission timeout every time it goes unanswered and
// drops the peer after five doublings. On a line that loses one datagram in five (both ways)
// some command among the thousands of a match meets that run of bad luck, and a healthy
// player is cut off; meanwhile the doubled timeouts hold every later call back for seconds.
// So a command is sent again at least this often, ENet never gives up on its own, and a peer
// is dropped only when it has said nothing at all for a while (see PeerSilence).
constexpr enet_uint32 RETRANSMIT_CAP_MS = 400;

void CapRetransmits(ENetPeer& peer) {
  if (peer.state != ENET_PEER_STATE_CONNECTED) return;
  const enet_uint32 cap = std::max(RETRANSMIT_CAP_MS, peer.roundTripTime * 2);
  ENetListIterator first = enet_list_begin(&peer.sentReliableCommands);
  for (ENetListIterator it = first; it != enet_list_end(&peer.sentReliableCommands);
       it = enet_list_next(it)) {
    auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
    command->roundTripTimeout = std::min(command->roundTripTimeout, cap);
    command->roundTripTimeoutLimit = std::numeric_limits<enet_uint32>::max();
    if (it == first)
      peer.nextTimeout = std::min(peer.nextTimeout, command->sentTime + command->roundTripTimeout);
  }
}

// When a peer was last heard from (any datagram, or an acknowledgement of ours).
struct PeerSilence {
  enet_uint32 seenReceive = 0, seenData = 0;
  double heardAt = 0;
  bool Heard(const ENetPeer& p, double now) {
    if (p.lastReceiveTime != seenReceive || p.incomingDataTotal != seenData || heardAt == 0) {
      seenReceive = p.lastReceiveTime, seenData = p.incomingDataTotal, heardAt = now;
      return true;
    }
    return false;
  }
};

bool IsHandshaking(const ENetPeer& p) {
  return p.state >= ENET_PEER_STATE_CONNECTING && p.state <= ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The gate of the server whose host is being serviced on this thread (ENet's intercept hook
// carries no context of its own).
thread_local ConnectGate* servicedGate = nullptr;

int GateConnects(ENetHost* host, ENetEvent*) {
  if (!servicedGate || !IsConnectRequest(host->receivedData, host->receivedDataLength)) return 0;
  return servicedGate->Admit(host->receivedAddress.host, SteadySeconds()) ? 0 : 1;
}

NetEvent Translate(const ENetEvent& ev, PeerId id) {
  NetEvent e;
  e.peer = id;
  switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT:
      e.kind = NetEvent::Kind::Connected;
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      e.kind = NetEvent::Kind::Disconnected;
      e.reason = ev.data;
      break;
    default:
      e.kind = NetEvent::Kind::Received;
      e.channel = ev.channelID == 0 ? Channel::Reliable : Channel::Stream;
      e.data = std::span<const uint8_t>(ev.packet->data, ev.packet->dataLength);
      break;
  }
  return e;
}

class EnetServer : public ServerTransport {
 public:
  ~EnetServer() override {
    for (ENetHost* h : hosts_) {
      for (size_t i = 0; i < h->peerCount; ++i)
        if (h->peers[i].state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_now(&h->peers[i], 2);
      enet_host_destroy(h);
    }
  }

  bool Open(const EnetServerOptions& o, std::string* error, uint16_t* boundPort) {
    InitEnet();
    gate_ = ConnectGate(o.connects);
    options_ = o;
    ENetAddress addr{};
    if (enet_address_set_host_ip(&addr, o.bindAddress.c_str()) != 0 &&
        enet_address_set_host(&addr, o.bindAddress.c_str()) != 0) {
      if (error) *error = "bad bind address " + o.bindAddress;
      return false;
    }
    uint32_t ports = std::max<uint32_t>(1, o.ports);
    uint32_t perHost = std::min<uint32_t>(HOST_PEERS, (o.maxPeers + ports - 1) / ports + 1);
    for (uint32_t i = 0; i < ports; ++i) {
      addr.port = o.port == 0 ? 0 : static_cast<enet_uint16>(o.port + i);
      ENetHost* h = enet_host_create(&addr, perHost, CHANNELS, 0, 0);
      if (!h) {
        if (error) *error = "cannot bind " + o.bindAddress + ":" + std::to_string(addr.port);
        return false;
      }
      h->intercept = GateConnects;
      hosts_.push_back(h);
      SizeSocketBuffer(h->socket, SO_RCVBUFFORCE, SO_RCVBUF, o.receiveBufferBytes);
      SizeSocketBuffer(h->socket, SO_SNDBUFFORCE, SO_SNDBUF, o.sendBufferBytes);
      handshakeSince_.emplace_back(h->peerCount, 0.0);
      silence_.emplace_back(h->peerCount);
      silenceLimit_.emplace_back(h->peerCount, double(MAX_SILENCE_SECONDS));
      if (i == 0 && boundPort) {
        ENetAddress bound{};
        enet_socket_get_address(h->socket, &bound);
        *boundPort = bound.port;
      }
    }
    return true;
  }

  void Poll(const NetEventFn& fn) override {
    for (size_t hi = 0; hi < hosts_.size(); ++hi) {
      ENetEvent ev;
      for (size_t i = 0; i < hosts_[hi]->peerCount; ++i) CapRetransmits(hosts_[hi]->peers[i]);
      servicedGate = &gate_;
      // A bounded number per call keeps one flooded socket from starving the tick.
      for (int n = 0; n < 100000 && enet_host_service(hosts_[hi], &ev, 0) > 0; ++n) Handle(hi, ev, fn);
      servicedGate = nullptr;
    }
    ExpireHandshakes();
    ExpireSilentPeers(fn);
  }

  void Send(PeerId peer, Channel channel, std::span<const uint8_t> packet) override {
    if (ENetPeer* p = Peer(peer); p && p->state == ENET_PEER_STATE_CONNECTED) SendTo(p, channel, packet);
  }
  void Flush() override {
    for (ENetHost* h : hosts_) {
      for (size_t i = 0; i < h->peerCount; ++i) CapRetransmits(h->peers[i]);
      enet_host_flush(h);
    }
  }
  void Disconnect(PeerId peer, uint32_t reason) override {
    if (ENetPeer* p = Peer(peer)) {
      enet_peer_disconnect(p, reason);
      p->data = reinterpret_cast<void*>(1);  // closing: its traffic is ignored from now on
    }
  }
  void SetPeerTimeout(PeerId peer, uint32_t seconds) override {
    size_t hi = peer / HOST_PEERS, pi = peer % HOST_PEERS;
    if (Peer(peer)) silenceLimit_[hi][pi] = std::min<uint32_t>(seconds, MAX_SILENCE_SECONDS);
  }
  void Wait(uint32_t ms) override {
    ENetSocketSet set;
    ENET_SOCKETSET_EMPTY(set);
    ENetSocket maxSocket = 0;
    for (ENetHost* h : hosts_) {
      ENET_SOCKETSET_ADD(set, h->socket);
      maxSocket = std::max(maxSocket, h->socket);
    }
    enet_socketset_select(maxSocket, &set, nullptr, ms);
  }

 private:
  void Handle(size_t hostIndex, ENetEvent& ev, const NetEventFn& fn) {
    PeerId id = static_cast<PeerId>(hostIndex * HOST_PEERS + ev.peer->incomingPeerID);
    bool closing = ev.peer->data != nullptr;
    if (ev.type == ENET_EVENT_TYPE_CONNECT) {
      ev.peer->data = nullptr, closing = false;
      KeepFullThrottle(ev.peer);
    }
    if (!closing) fn(Translate(ev, id));
    if (ev.type == ENET_EVENT_TYPE_DISCONNECT) ev.peer->data = nullptr;
    if (ev.packet) enet_packet_destroy(ev.packet);
  }
  // A connected peer that has sent nothing, not even an acknowledgement, for its limit is gone:
  // it is reset and reported as timed out.
  void ExpireSilentPeers(const NetEventFn& fn) {
    const double now = SteadySeconds();
    if (now - lastSilenceCheck_ < 0.1) return;
    lastSilenceCheck_ = now;
    for (size_t hi = 0; hi < hosts_.size(); ++hi) {
      ENetHost* h = hosts_[hi];
      for (size_t i = 0; i < h->peerCount; ++i) {
        ENetPeer& p = h->peers[i];
        PeerSilence& silence = silence_[hi][i];
        if (p.state != ENET_PEER_STATE_CONNECTED || p.data) {
          silence = {};
          continue;
        }
        if (silence.Heard(p, now) || now - silence.heardAt <= silenceLimit_[hi][i]) continue;
        PeerId id = static_cast<PeerId>(hi * HOST_PEERS + p.incomingPeerID);
        enet_peer_reset(&p);
        silence = {};
        NetEvent e;
        e.kind = NetEvent::Kind::Disconnected;
        e.peer = id;
        fn(e);
      }
    }
  }
  // Peers whose handshake has gone on too long are reset. During a flood that is soon: a
  // forged request that is never answered holds its slot only for a moment, while a player on
  // a bad line, whose handshake takes a few tries, has time on a quiet server.
  void ExpireHandshakes() {
    const double now = SteadySeconds();
    if (now - lastExpiry_ < 0.1) return;
    lastExpiry_ = now;
    for (size_t hi = 0; hi < hosts_.size(); ++hi) {
      ENetHost* h = hosts_[hi];
      std::vector<double>& since = handshakeSince_[hi];
      size_t open = 0;
      for (size_t i = 0; i < h->peerCount; ++i) {
        if (!IsHandshaking(h->peers[i]))
          since[i] = 0;
        else if (++open, since[i] == 0)
          since[i] = now;
      }
      const double limit =
          open > options_.busyHandshakes ? options_.floodHandshakeSeconds : options_.handshakeSeconds;
      for (size_t i = 0; i < h->peerCount; ++i)
        if (since[i] != 0 && now - since[i] > limit) enet_peer_reset(&h->peers[i]), since[i] = 0;
    }
  }
  ENetPeer* Peer(PeerId id) {
    size_t hi = id / HOST_PEERS, pi = id % HOST_PEERS;
    if (hi >= hosts_.size() || pi >= hosts_[hi]->peerCount) return nullptr;
    ENetPeer* p = &hosts_[hi]->peers[pi];
    return p->data ? nullptr : p;
  }

  std::vector<ENetHost*> hosts_;
  ConnectGate gate_;
  EnetServerOptions options_;
  std::vector<std::vector<double>> handshakeSince_;  // per host and peer; 0: not handshaking
  double lastExpiry_ = 0;
  // Seconds of silence after which a connected peer is dropped (its keep-alive, at most this).
  static constexpr uint32_t MAX_SILENCE_SECONDS = 5;
  std::vector<std::vector<PeerSilence>> silence_;
  std::vector<std::vector<double>> silenceLimit_;
  double lastSilenceCheck_ = 0;
};

class EnetClient : public ClientTransport {
 public:
  ~EnetClient() override {
    if (peer_ && connected_) enet_peer_disconnect_now(peer_, 1);
    if (host_) enet_host_destroy(host_);
  }
  bool Open(const std::string& hostName, uint16_t port, std::string* error) {
    InitEnet();
    host_ = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
    if (!host_) {
      if (error) *error = "cannot create a client socket";
      return false;
    }
    ENetAddress addr{};
    if (enet_address_set_host_ip(&addr, hostName.c_str()) != 0 &&
        enet_address_set_host(&addr, hostName.c_str()) != 0) {
      if (error) *error = "unknown host " + hostName;
      return false;
    }
    addr.port = port;
    peer_ = enet_host_connect(host_, &addr, CHANNELS, 0);
    if (!peer_) {
      if (error) *error = "cannot connect";
      return false;
    }
    enet_peer_timeout(peer_, 0, 3000, 8000);
    return true;
  }
  void Poll(const NetEventFn& fn) override {
    ENetEvent ev;
    if (peer_) CapRetransmits(*peer_);
    while (host_ && enet_host_service(host_, &ev, 0) > 0) {
      if (ev.type == ENET_EVENT_TYPE_CONNECT) connected_ = true, KeepFullThrottle(ev.peer);
      if (ev.type == ENET_EVENT_TYPE_DISCONNECT) connected_ = false, gone_ = true;
      fn(Translate(ev, 0));
      if (ev.packet) enet_packet_destroy(ev.packet);
      if (gone_) break;
    }
  }
  void Send(Channel channel, std::span<const uint8_t> packet) override {
    if (peer_ && connected_) SendTo(peer_, channel, packet);
  }
  void Flush() override {
    if (!host_) return;
    if (peer_) CapRetransmits(*peer_);
    enet_host_flush(host_);
  }
  void Disconnect(uint32_t reason) override {
    if (peer_ && connected_) {
      enet_peer_disconnect_now(peer_, reason);
      enet_host_flush(host_);
    }
    connected_ = false;
    gone_ = true;
  }
  bool IsConnected() const override { return connected_; }
  bool HeardSinceAsked() override {
    if (!peer_) return false;
    const enet_uint32 last = peer_->lastReceiveTime;
    return std::exchange(lastHeard_, last) != last;
  }
  // The game itself notices a silent server (it asks four times a second); ENet's own limits
  // stay as they were set at the handshake, which the capped retransmissions never reach.
  void SetTimeout(uint32_t) override {}

 private:
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false, gone_ = false;
  enet_uint32 lastHeard_ = 0;
};
}  // namespace

std::unique_ptr<ServerTransport> CreateEnetServer(const EnetServerOptions& options, std::string* error,
                                                  uint16_t* boundPort) {
  auto s = std::make_unique<EnetServer>();
  if (!s->Open(options, error, boundPort)) return nullptr;
  return s;
}

std::unique_ptr<ClientTransport> CreateEnetClient(const std::string& host, uint16_t port,
                                                  std::string* error) {
  auto c = std::make_unique<EnetClient>();
  if (!c->Open(host, port, error)) return nullptr;
  return c;
}

}  // namespace bf::net
