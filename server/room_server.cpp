/*
 * Runs the rooms of one worker: it takes network events, checks them against the limits, changes
 * room state and queues what the members must hear. Receive polls the transport into OnEvent, from
 * where reliable packets reach a Handle overload through Dispatch and stream packets reach
 * RelayStream. Both put clients on a flush list, and Flush later sends what has gathered for those
 * that are due. Rooms hold raw pointers to their clients, so a client has to leave its room before
 * its object dies. With a directory attached, lobbies also list other workers' rooms and clients
 * can be handed over there.
 */
#include "server/room_server.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace bf::server {

using namespace bf::net;

namespace {
constexpr int LOG_INFO = 2, LOG_WARN = 3;

bool SameSecret(const std::string& a, const std::string& b) {
  // Compares every byte, whatever the first difference.
  unsigned diff = a.size() == b.size() ? 0u : 1u;
  // The shorter string reads as zeros past its end. The size test above keeps "ab" and "ab"
  // followed by a zero byte unequal, which the xor alone would not.
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    unsigned ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0u;
    unsigned cb = i < b.size() ? static_cast<unsigned char>(b[i]) : 0u;
    diff |= ca ^ cb;
  }
  return diff == 0;
}

// Measures by encoding into a throwaway buffer, so the limit on properties applies to their size
// on the wire and not in memory.
size_t EncodedSize(const NetProps& props) {
  Bytes tmp;
  WireWriter w(tmp);
  w.Props(props);
  return tmp.size();
}

// The application key is "id\nversion" (see the hello handler); its newline would split a log
// line, so "game\n1.2" is logged as "game/1.2".
std::string AppLabel(const std::string& app) {
  std::string s = app;
  std::replace(s.begin(), s.end(), '\n', '/');
  return s;
}
}  // namespace

RoomServer::RoomServer(ServerTransport& transport, ServerConfig config, Clock clock)
    : transport_(transport), config_(std::move(config)), clock_(std::move(clock)) {
  // Each process names its rooms from its own random source: servers sharing a lobby never
  // pick the same name.
  std::random_device entropy;
  // The cast widens the first draw before the shift; shifting a 32-bit value by 32 would be
  // undefined.
  rng_.seed((static_cast<uint64_t>(entropy()) << 32) ^ entropy());
}

// `source` is the index AddLocal gave this worker. Without a directory the pointer stays null,
// which each use below tests for, and the worker then knows its own rooms alone.
void RoomServer::AttachDirectory(RoomDirectory* directory, int source) {
  directory_ = directory;
  source_ = source;
}

// The application is not part of the result, so rooms of the same name under two applications
// appear as two equal names.
std::vector<std::pair<std::string, size_t>> RoomServer::RoomPlayerCounts() const {
  std::vector<std::pair<std::string, size_t>> out;
  out.reserve(rooms_.size());
  for (const auto& [key, room] : rooms_) out.emplace_back(room->name, room->actors.size());
  return out;
}

RoomServer::~RoomServer() = default;

void RoomServer::LogLine(int level, const std::string& text) {
  // A configured log callback takes the line instead of spdlog, not in addition to it.
  if (config_.log) return config_.log(level, text);
  if (level >= LOG_WARN)
    spdlog::warn("[server] {}", text);
  else
    spdlog::info("[server] {}", text);
}

// ---- load ----

bool LoadShedder::Tick(double start, double end) {
  // A negative start means that no tick was measured yet. Both the window and the hold time then
  // begin with this tick.
  if (windowStart_ < 0) windowStart_ = levelSince_ = start;
  busy_ += end - start;
  ++ticks_;
  if (end - windowStart_ < WINDOW) return false;
  // The mean covers time spent inside ticks, not the time between them: 50 ticks with 0.4 s of
  // work in all give 8 ms.
  const double meanTick = lastMeanTick_ = busy_ / ticks_;
  windowStart_ = end, busy_ = 0, ticks_ = 0;
  int next = level_;
  // Climbs one level for each whole LONG in the mean: 2.5 times LONG is two levels at once, within
  // MOST_STEPS and MAX_LEVEL. Going down takes one level at a time, and not before HOLD has passed
  // since the last change, so the rate does not swing to and fro.
  if (meanTick > LONG)  // a sudden crowd is met within a second
    next = std::min(MAX_LEVEL, level_ + std::min(MOST_STEPS, static_cast<int>(meanTick / LONG)));
  else if (meanTick < SHORT && level_ > 0 && end - levelSince_ >= HOLD)
    --next;
  if (next == level_) return false;
  level_ = next, levelSince_ = end;
  // Computed from the level and not multiplied step by step, so level 0 gives exactly 1 again.
  scale_ = std::pow(STEP, level_);
  return true;
}

// Receiving comes first, so that answers to what just arrived can leave in the same tick.
void RoomServer::Tick() {
  Receive();
  Flush();
}

void RoomServer::NoteTick(double start, double end) {
  // Shedding works by slowing the paced sends, so without a send rate there is nothing to slow.
  // The shedder returns true on a change of level, up or down, which keeps this to one log line
  // per change.
  if (config_.peerSendRate <= 0 || !shedder_.Tick(start, end)) return;
  stats_.sheddingSteps++;
  LogLine(shedder_.level() > 0 ? LOG_WARN : LOG_INFO,
          fmt::format("ticks of {:.1f} ms: sends to each player now {:.1f} a second{}",
                      shedder_.lastMeanTick() * 1000, sendRate(),
                      shedder_.level() > 0 ? "" : " (the full rate)"));
}

void RoomServer::Receive() {
  Stamp();
  eventsSinceStamp_ = 0;
  transport_.Poll([this](const NetEvent& e) {
    // The time is taken anew within a long batch; otherwise the rate limits and the arrival times
    // of samples would all be judged by the moment the batch began.
    if (++eventsSinceStamp_ % 64 == 0) Stamp();
    OnEvent(e);
  });
  // Kick leaves its peers here instead of retiring them itself, as the functions that called it
  // still hold a reference to the client. A peer that disconnected in the meantime is already
  // gone, and Retire then does nothing.
  for (PeerId peer : toRemove_) Retire(peer);
  toRemove_.clear();
  Purge();
}

// A vector indexed by peer id saves a map lookup for each packet. Null means unknown or already
// retired.
Client* RoomServer::FindClient(PeerId peer) const { return peer < byPeer_.size() ? byPeer_[peer] : nullptr; }

// Gone from the lookups at once; the object lives until Purge, as the flush lists point at it.
void RoomServer::Retire(PeerId peer) {
  auto it = clients_.find(peer);
  if (it == clients_.end()) return;
  // Flush passes over closing clients, so one still on a list is not sent to before Purge takes it
  // off.
  it->second->closing = true;
  byPeer_[peer] = nullptr;
  // Ownership moves out before the entry is erased; erasing first would destroy the client while
  // the flush lists still point at it.
  retired_.push_back(std::move(it->second));
  clients_.erase(it);
}

// One pass over the flush lists for everyone retired since the last: a storm of disconnects
// costs what one does.
void RoomServer::Purge() {
  if (retired_.empty()) return;
  std::unordered_set<const Client*> gone;
  for (const auto& c : retired_) gone.insert(c.get());
  std::erase_if(flushList_, [&](const Client* c) { return gone.count(c) != 0; });
  // Entries are set to null and not erased, because Flush may be walking this list by index while
  // the Receive it called gets here.
  for (Client*& c : sending_)
    if (gone.count(c)) c = nullptr;
  // This destroys the clients, so it has to come after both lists have let go of them.
  retired_.clear();
}

void RoomServer::Flush() {
  double now = Stamp();
  // Lobby messages are queued before the lists are swapped below, so they can go out in this
  // flush.
  if (now - lastLobbyPush_ >= config_.lobbyInterval) PushLobbies();
  // Whoever is not due yet stays queued; arrivals read in between queue anew.
  sending_.swap(flushList_);
  flushList_.clear();
  size_t sent = 0;
  double lastRead = now;
  for (size_t i = 0; i < sending_.size(); ++i) {
    Client* c = sending_[i];
    if (!c) continue;  // gone while arrivals were read
    if (!c->closing && !DueToSend(*c, now)) {
      // `queued` stays true, so further messages for this client do not put it on the list a
      // second time.
      flushList_.push_back(c);
      continue;
    }
    // Cleared before sending: if arrivals read further down bring more for this client, Queue must
    // be able to put it on the list for the next flush.
    c->queued = false;
    if (c->closing) continue;
    SendQueued(*c);
    // After 64 clients served, and again after each further 64, the clock is read, and arrivals
    // are taken in if too long has passed since the last read. This keeps a long flush from
    // holding up incoming packets; a setting of zero turns it off. Whether a client is due is
    // still judged by the time the flush began.
    if (config_.receiveDuringFlushAfter > 0 && ++sent % 64 == 0 &&
        Stamp() - lastRead > config_.receiveDuringFlushAfter) {
      Receive();
      lastRead = now_;
    }
  }
  sending_.clear();
  Purge();
  transport_.Flush();
}

// Decides and also uses up the client's turn, so ask once per flush. At 10 sends a second, a
// client due at 5.00 and served at 5.03 is next due at 5.10, not 5.13. Served as late as 5.50 it
// gets 5.50, without making up the missed turns. Urgent clients and those outside a room go at
// once and leave nextSend as it is.
bool RoomServer::DueToSend(Client& c, double now) {
  if (c.urgent || !c.room || config_.peerSendRate <= 0) return true;
  if (now < c.nextSend) return false;
  // Keeps the peer's phase; one that fell far behind starts afresh.
  c.nextSend = std::max(c.nextSend + 1.0 / sendRate(), now);
  return true;
}

void RoomServer::SendQueued(Client& c) {
  c.urgent = false;
  if (!c.reliableOut.empty()) {
    // All messages gathered since the last send leave together as one packet, in the order they
    // were queued.
    transport_.Send(c.peer, Channel::Reliable, c.reliableOut);
    stats_.packetsOut++;
    stats_.bytesOut += c.reliableOut.size();
    c.reliableOut.clear();
  }
  if (c.room) SendStreams(c, *c.room);
}

// Sends the samples this client has not had yet. Each sample is numbered from the room's
// streamCount as it arrives: a client that has seen up to 7 gets the slots written at 8 and 10,
// not the one at 5, and then stands at the room's count.
void RoomServer::SendStreams(Client& c, const Room& room) {
  if (c.streamSeen >= room.streamCount) return;
  streamOut_.clear();
  double oldest = 0;
  for (const StreamSlot& s : room.streams) {
    if (s.written <= c.streamSeen || s.sender == c.actor) continue;
    // The budget is tested before adding and not for the first entry of a packet, so one entry
    // larger than the budget still goes out, in a packet of its own.
    if (!streamOut_.empty() && streamOut_.size() + s.entry.size() > config_.streamPacketBudget)
      SendStreamPacket(c, oldest);
    if (streamOut_.empty()) {
      BeginStreamDown(streamOut_, 0.0);  // stamped when it leaves, with its oldest sample's time
      oldest = s.arrivedAt;
    }
    streamOut_.insert(streamOut_.end(), s.entry.begin(), s.entry.end());
    oldest = std::min(oldest, s.arrivedAt);
    stats_.streamUpdatesOut++, stats_.deliveries++;
    stats_.streamValueBytesOut += s.valueBytes;
  }
  if (!streamOut_.empty()) SendStreamPacket(c, oldest);
  // Also moves past the client's own samples, which were skipped above and would otherwise make
  // the next call search the slots for nothing.
  c.streamSeen = room.streamCount;
}

void RoomServer::SendStreamPacket(Client& c, double oldest) {
  streamHeader_.clear();
  BeginStreamDown(streamHeader_, oldest);
  // Writes the real header over the one made with time 0.0. This relies on BeginStreamDown
  // producing the same number of bytes for any time; a longer header would overwrite the first
  // entry.
  std::copy(streamHeader_.begin(), streamHeader_.end(), streamOut_.begin());
  transport_.Send(c.peer, Channel::Stream, streamOut_);
  stats_.packetsOut++, stats_.streamPacketsOut++;
  stats_.bytesOut += streamOut_.size(), stats_.streamBytesOut += streamOut_.size();
  // An empty buffer tells SendStreams to begin a new packet with the next entry.
  streamOut_.clear();
}

// Rooms are left as they stand: the messages Leave would send are of no use to members who are
// being disconnected too. The clients stay in clients_, so the logged count includes them.
void RoomServer::Shutdown() {
  for (auto& [peer, c] : clients_) {
    if (c->closing) continue;
    transport_.Disconnect(peer, static_cast<uint32_t>(DisconnectReason::ServerShutdown));
    c->closing = true;
  }
  transport_.Flush();
  LogLine(LOG_INFO, "shutdown: " + std::to_string(clients_.size()) + " connections closed, " +
                        std::to_string(rooms_.size()) + " rooms");
}

void RoomServer::OnEvent(const NetEvent& e) {
  switch (e.kind) {
    case NetEvent::Kind::Connected:
      return OnConnected(e.peer);
    case NetEvent::Kind::Disconnected:
      return OnDisconnected(e.peer, e.reason);
    case NetEvent::Kind::Received: {
      Client* found = FindClient(e.peer);
      // Packets of a kicked client can still arrive in the same poll, before it is retired.
      if (!found || found->closing) return;
      Client& c = *found;
      stats_.packetsIn++;
      stats_.bytesIn += e.data.size();
      RollWindow(c);
      // Bytes are charged before anything is decoded, so a packet over the rate costs no parsing.
      if (!c.bytes.Take(now_, static_cast<double>(e.data.size()))) return RateDrop(c);
      if (e.channel == Channel::Reliable)
        OnReliable(c, e.data);
      else
        OnStream(c, e.data);
      return;
    }
  }
}

void RoomServer::OnConnected(PeerId peer) {
  // A refused peer gets no Client, so its later disconnect event finds nothing to undo.
  if (clients_.size() >= config_.maxConnections) {
    transport_.Disconnect(peer, static_cast<uint32_t>(DisconnectReason::ServerFull));
    LogLine(LOG_WARN, "connection " + std::to_string(peer) + " refused: server full");
    return;
  }
  auto c = std::make_unique<Client>();
  c->peer = peer;
  double now = Now();
  const ServerLimits& l = config_.limits;
  c->messages.Init(l.messagesPerSecond, l.messageBurst, now);
  c->streamUpdates.Init(l.streamUpdatesPerSecond, l.streamBurst, now);
  c->bytes.Init(l.bytesPerSecond, l.byteBurst, now);
  c->windowStart = now;
  // Grows to the highest peer id seen plus one and does not shrink, which suits ids that stay
  // small.
  if (peer >= byPeer_.size()) byPeer_.resize(peer + 1, nullptr);
  // The raw pointer is taken before the move below, after which `c` would be null.
  byPeer_[peer] = c.get();
  clients_[peer] = std::move(c);
  stats_.connections++;
  LogLine(LOG_INFO, "connection " + std::to_string(peer) + " opened");
}

void RoomServer::OnDisconnected(PeerId peer, uint32_t reason) {
  auto it = clients_.find(peer);
  if (it == clients_.end()) return;
  Client& c = *it->second;
  if (!c.closing) {
    // Takes the client out of its room before it is retired; the room's actor list would otherwise
    // keep a pointer to a destroyed object. A kicked client has been through this already.
    Leave(c);
    LogLine(LOG_INFO, "connection " + std::to_string(peer) + " closed (" +
                          DisconnectText(static_cast<DisconnectReason>(reason)) + ")");
  }
  stats_.disconnections++;
  Retire(peer);
}

void RoomServer::OnReliable(Client& c, std::span<const uint8_t> packet) {
  if (packet.size() > config_.limits.maxReliablePacket) return Bad(c, "oversized packet");
  bool framed = ForEachMessage(packet, [&](MsgType type, std::span<const uint8_t> payload) {
    // A message earlier in the same packet may have got the client kicked; the rest is then
    // ignored. The reference stays valid because a kick puts off the removal.
    if (c.closing) return;
    stats_.messagesIn++;
    // Each message costs one token. A message over the rate is dropped alone, and those after it
    // in the packet are still tried.
    if (!c.messages.Take(now_, 1.0)) return RateDrop(c);
    Dispatch(c, type, payload);
  });
  if (!framed && !c.closing) Bad(c, "bad framing");
}

void RoomServer::Dispatch(Client& c, MsgType type, std::span<const uint8_t> payload) {
  if (!c.welcomed && type != MsgType::Hello) return Bad(c, "message before hello");
  // The decoder calls back with the typed message, and overload resolution picks the matching
  // Handle. The handler has therefore finished, and may have kicked the client, when the result is
  // looked at.
  DecodeResult result = ClientMessages::Decode(type, payload, [&](auto& m) { Handle(c, m); });
  if (result == DecodeResult::Unknown) return Bad(c, "unknown message");
  if (result == DecodeResult::Malformed) Malformed(c, type);
}

void RoomServer::Malformed(Client& c, MsgType type) {
  Bad(c, "a malformed message");
  // A request the client waits on is answered all the same.
  switch (type) {
    case MsgType::CreateRoom:
      return Fail(c, FailedOp::CreateRoom, FailureCode::InvalidRequest, "");
    case MsgType::JoinRoom:
      return Fail(c, FailedOp::JoinRoom, FailureCode::InvalidRequest, "");
    case MsgType::JoinRandom:
      return Fail(c, FailedOp::JoinRandom, FailureCode::InvalidRequest, "");
    default:
      return;
  }
}

// ---- limits ----

void RoomServer::RollWindow(Client& c) {
  double now = now_;
  // The window is fixed, not sliding: it restarts with the first packet after it has run out, and
  // both counters begin again at zero.
  if (now - c.windowStart < config_.limits.abuseWindow) return;
  c.windowStart = now;
  c.bad = 0;
  c.rateDrops = 0;
}

void RoomServer::Bad(Client& c, const char* what) {
  stats_.malformed++;
  // The first fault in a window is logged and the rest are counted silently, so a flood does not
  // fill the log. With a limit of 3, the first is logged and the third disconnects.
  if (c.bad++ == 0) LogLine(LOG_WARN, "connection " + std::to_string(c.peer) + ": dropped " + what);
  if (c.bad >= config_.limits.maxBadPerWindow) Kick(c, DisconnectReason::Abuse);
}

void RoomServer::RateDrop(Client& c) {
  stats_.rateDropped++;
  // Works like Bad, with a counter of its own: exceeding the rate and sending malformed data do
  // not add up.
  if (c.rateDrops++ == 0) LogLine(LOG_WARN, "connection " + std::to_string(c.peer) + ": over its rate");
  if (c.rateDrops >= config_.limits.maxRateDropsPerWindow) Kick(c, DisconnectReason::Abuse);
}

// Leaves the room at once, so the others hear of it now, but the Client object stays until Receive
// has finished polling. Output still waiting for the client is not sent, as Flush passes over
// closing clients.
void RoomServer::Kick(Client& c, DisconnectReason reason) {
  if (c.closing) return;
  Leave(c);
  c.closing = true;
  transport_.Disconnect(c.peer, static_cast<uint32_t>(reason));
  if (reason == DisconnectReason::Abuse) stats_.abuseDisconnects++;
  LogLine(LOG_WARN, "connection " + std::to_string(c.peer) + " disconnected: " + DisconnectText(reason));
  toRemove_.push_back(c.peer);
}

// ---- output ----

void RoomServer::Queue(Client& c) {
  // The flag keeps a client on the flush list once, however many messages and samples come for it.
  if (c.queued) return;
  c.queued = true;
  flushList_.push_back(&c);
}

// Copies the framed bytes into the client's own buffer and sends nothing yet. One framed message
// can thus serve a whole room, and its caller may move or free it afterwards.
void RoomServer::SendTo(Client& c, std::span<const uint8_t> framed) {
  if (c.closing) return;
  BeginPacket(c.reliableOut);
  c.reliableOut.insert(c.reliableOut.end(), framed.begin(), framed.end());
  stats_.deliveries++;
  Queue(c);
}

void RoomServer::Broadcast(Room& room, std::span<const uint8_t> framed, const Client* except) {
  for (Actor& a : room.actors)
    if (a.client != except) SendTo(*a.client, framed);
}

// Notes the name alone; the room is looked up when the lobbies are pushed. A room that changed and
// then closed in between goes out as removed.
void RoomServer::LobbyDirty(const Room& room) { lobbyDirty_[room.app].insert(room.name); }

void RoomServer::PushLobbies() {
  lastLobbyPush_ = Now();
  if (directory_) directory_->SetLoad(source_, static_cast<uint32_t>(clients_.size()));
  for (auto& [app, names] : lobbyDirty_) {
    RoomListMsg msg;
    for (const std::string& name : names) {
      const Room* r = FindRoom(app, name);
      // A room that was hidden leaves the lobbies just as a closed one does. The directory gets
      // the same two lists, so other workers do not see hidden rooms either.
      if (r && r->isVisible)
        msg.changed.push_back(r->ListEntry());
      else
        msg.removed.push_back(name);
    }
    if (directory_) directory_->Update(source_, app, msg.changed, msg.removed);
    Bytes framed = FrameMessage(msg);
    for (auto& [peer, c] : clients_)
      if (c->inLobby && c->app == app) SendTo(*c, framed);
  }
  lobbyDirty_.clear();
  PushRoomsElsewhere();
}

bool RoomServer::anyInLobby() const {
  for (const auto& [peer, c] : clients_)
    if (c->inLobby) return true;
  return false;
}

// The other workers' rooms reach this worker's lobby as changes, like its own.
void RoomServer::PushRoomsElsewhere() {
  // With nobody in the lobby, seenGeneration_ and listedElsewhere_ are left to grow old; the next
  // client to join the lobby refreshes them.
  if (!directory_ || directory_->generation() == seenGeneration_ || !anyInLobby()) return;
  // The generation is read before the rooms. A change between the two calls then shows as a new
  // generation next time; read the other way round, it could be missed.
  seenGeneration_ = directory_->generation();
  std::map<RoomKey, RoomListEntry> now = directory_->Others(source_);
  std::map<std::string, RoomListMsg> byApp;
  // Sends differences only. If A had 2 players and B was listed, and now A has 3 and C is new,
  // then A and C go out as changed and B as removed.
  for (const auto& [key, e] : now)
    if (auto it = listedElsewhere_.find(key); it == listedElsewhere_.end() || !(it->second == e))
      byApp[key.first].changed.push_back(e);
  for (const auto& [key, e] : listedElsewhere_)
    if (!now.count(key)) byApp[key.first].removed.push_back(key.second);
  listedElsewhere_ = std::move(now);
  for (auto& [app, msg] : byApp) {
    Bytes framed = FrameMessage(msg);
    for (auto& [peer, c] : clients_)
      if (c->inLobby && c->app == app) SendTo(*c, framed);
  }
}

// The client is told where to go, and its connection here is not closed. With port 7000, 3 ports
// and a counter of 4, it is sent to 7000 + 4 % 3 = 7001. The counter is shared by all
// destinations, and a port count of 0 is taken as 1 to avoid dividing by zero.
void RoomServer::HandOver(Client& c, const WorkerAddress& to, const char* what) {
  // A worker on several ports takes its newcomers on each in turn.
  auto port = static_cast<uint16_t>(to.port + handOvers_++ % std::max<uint16_t>(1, to.ports));
  SendMsg(c, HandOverMsg{to.host, port});
  LogLine(LOG_INFO, "connection " + std::to_string(c.peer) + ": " + what + " handed on to " +
                        (to.host.empty() ? "port " : to.host + ":") + std::to_string(port));
}

// The client gets the operation and the code; `detail` goes to the log alone.
void RoomServer::Fail(Client& c, FailedOp op, FailureCode code, const std::string& detail) {
  OpFailedMsg m;
  m.op = op;
  m.code = code;
  SendMsg(c, m);
  stats_.rejected++;
  LogLine(LOG_INFO, "connection " + std::to_string(c.peer) + ": " +
                        (op == FailedOp::CreateRoom ? "create"
                         : op == FailedOp::JoinRoom ? "join"
                                                    : "quick join") +
                        " failed: " + FailureText(code) + (detail.empty() ? "" : " (" + detail + ")"));
}

// ---- connection and lobby ----

void RoomServer::Handle(Client& c, HelloMsg& m) {
  if (c.welcomed) return Bad(c, "bad hello");
  if (m.protocol != PROTOCOL_VERSION) return Kick(c, DisconnectReason::WrongVersion);
  if (m.appId.empty()) return Bad(c, "hello without application id");
  c.welcomed = true;
  // Rooms, lobbies and quick joins are all looked up by this key, so clients of different versions
  // do not meet. The newline keeps id "ab" with version "c" apart from "a" with "bc".
  c.app = m.appId + "\n" + m.appVersion;
  c.nickname = m.nickname;
  // The client's wish is held between 5 and 60: 0 becomes 5, and 300 becomes 60.
  transport_.SetPeerTimeout(c.peer, std::clamp<uint32_t>(m.keepAliveSeconds, 5, 60));
  SendMsg(c, WelcomeMsg{Now()});
  LogLine(LOG_INFO,
          "connection " + std::to_string(c.peer) + " is " + AppLabel(c.app) + " \"" + c.nickname + "\"");
}

// Returns the client's own time beside the server's, so the client can work out the round trip
// while the server remembers nothing.
void RoomServer::Handle(Client& c, PingMsg& m) { SendMsg(c, PongMsg{m.clientTime, Now()}); }

void RoomServer::Handle(Client& c, JoinLobbyMsg&) {
  if (c.room) return;
  // Has to be tested before inLobby is set below, or this client would count as somebody already
  // there and the old list would be kept.
  if (directory_ && !anyInLobby()) {  // nobody kept the others' rooms up to date meanwhile
    seenGeneration_ = directory_->generation();
    listedElsewhere_ = directory_->Others(source_);
  }
  c.inLobby = true;
  SendMsg(c, LobbyJoinedMsg{});
  RoomListMsg list;
  list.full = true;
  for (auto& [key, room] : rooms_)
    if (key.first == c.app && room->isVisible) list.changed.push_back(room->ListEntry());
  // Uses the remembered list, not a fresh one, since later changes are worked out against it. A
  // room known only from a fresher list could vanish before the next push, and its removal would
  // then not be sent.
  for (const auto& [key, e] : listedElsewhere_)
    if (key.first == c.app) list.changed.push_back(e);
  SendMsg(c, list);
}

void RoomServer::Handle(Client& c, LeaveLobbyMsg&) { c.inLobby = false; }

// ---- rooms ----

Room* RoomServer::FindRoomMutable(const std::string& app, const std::string& name) {
  auto it = rooms_.find({app, name});
  return it == rooms_.end() ? nullptr : it->second.get();
}

const Room* RoomServer::FindRoom(const std::string& app, const std::string& name) const {
  auto it = rooms_.find({app, name});
  return it == rooms_.end() ? nullptr : it->second.get();
}

std::string RoomServer::UniqueRoomName(const std::string& app) {
  static const char* hex = "0123456789abcdef";
  for (;;) {
    std::string name = "room-";
    uint64_t v = rng_();
    // Ten hex digits use the low 40 bits, lowest digit first: a value ending in 4f3 gives a name
    // beginning "room-3f4". The check below covers this worker's rooms; the create handler asks
    // the directory as well.
    for (int i = 0; i < 10; ++i, v >>= 4) name += hex[v & 15];
    if (!FindRoom(app, name)) return name;
  }
}

void RoomServer::Handle(Client& c, CreateRoomMsg& m) {
  if (c.room) return Fail(c, FailedOp::CreateRoom, FailureCode::AlreadyInRoom, "");
  if (EncodedSize(m.props) > config_.limits.maxPropsBytes)
    return Fail(c, FailedOp::CreateRoom, FailureCode::InvalidRequest, "properties too large");
  if (rooms_.size() >= config_.maxRooms) return Fail(c, FailedOp::CreateRoom, FailureCode::TooManyRooms, "");
  if (m.name.empty()) m.name = UniqueRoomName(c.app);
  // The name is settled before the load is considered, so a taken name is refused here and does
  // not first send the client to another worker.
  if (FindRoom(c.app, m.name) || (directory_ && directory_->Locate(source_, {c.app, m.name})))
    return Fail(c, FailedOp::CreateRoom, FailureCode::NameTaken, m.name);
  if (directory_)
    if (auto to =
            directory_->LessLoaded(source_, static_cast<uint32_t>(clients_.size()), config_.handOverMargin))
      return HandOver(c, *to, "new room");
  auto room = std::make_unique<Room>();
  room->app = c.app;
  room->name = m.name;
  // The size is kept in 8 bits, hence 255. With a limit of 100, a request for 0 gives 100, 20
  // gives 20 and 200 gives 100.
  uint32_t cap = std::min<uint32_t>(config_.maxPlayersPerRoom, 255);
  room->maxPlayers = static_cast<uint8_t>(m.maxPlayers == 0 ? cap : std::min<uint32_t>(m.maxPlayers, cap));
  room->isOpen = m.isOpen;
  room->isVisible = m.isVisible;
  room->password = m.password;
  // A null value stands for removing a key, as in the handler for property changes, so in a new
  // room it is left out.
  for (auto& [k, v] : m.props)
    if (!v.isNull()) room->props[k] = v;
  room->lobbyKeys = m.lobbyKeys;
  // Grows with each room of this worker. Quick joins use it to find the oldest room, and stream
  // grants to tell one room from another.
  room->order = ++roomOrder_;
  // Taken before the pointer is moved into the map; the object itself does not move.
  Room& r = *room;
  rooms_[{c.app, m.name}] = std::move(room);
  stats_.roomsCreated++;
  LogLine(LOG_INFO, "room \"" + r.name + "\" created by connection " + std::to_string(c.peer) + " (" +
                        AppLabel(r.app) + ", " + std::to_string(r.maxPlayers) + " players" +
                        (r.isLocked() ? ", locked" : "") + ")");
  Enter(c, r, true);
}

void RoomServer::Handle(Client& c, JoinRoomMsg& m) {
  if (c.room) return Fail(c, FailedOp::JoinRoom, FailureCode::AlreadyInRoom, "");
  Room* r = FindRoomMutable(c.app, m.name);
  // The directory merely says where the room is. Whether it is open, locked or full is not checked
  // here for a room of another worker.
  if (!r && directory_)
    if (auto to = directory_->Locate(source_, {c.app, m.name})) return HandOver(c, *to, "join");
  if (!r) return Fail(c, FailedOp::JoinRoom, FailureCode::RoomMissing, m.name);
  if (!r->isOpen) return Fail(c, FailedOp::JoinRoom, FailureCode::RoomClosed, m.name);
  if (r->isLocked() && !SameSecret(r->password, m.password))
    return Fail(c, FailedOp::JoinRoom, FailureCode::WrongPassword, m.name);
  if (r->isFull()) return Fail(c, FailedOp::JoinRoom, FailureCode::RoomFull, m.name);
  Enter(c, *r, false);
}

void RoomServer::Handle(Client& c, JoinRandomMsg& m) {
  if (c.room) return Fail(c, FailedOp::JoinRandom, FailureCode::AlreadyInRoom, "");
  Room* best = nullptr;
  // Rooms asked for a size above this server's limit were made at the limit: they are the size
  // the quick join means.
  uint8_t size =
      m.expectedMaxPlayers == 0
          ? 0
          : static_cast<uint8_t>(std::min<uint32_t>({m.expectedMaxPlayers, config_.maxPlayersPerRoom, 255}));
  // The lowest order wins, which is the room created first. The directory is asked only when no
  // room here matches, even if an older one exists elsewhere.
  for (auto& [key, room] : rooms_)
    if (key.first == c.app && room->Matches(m.expected, size))
      if (!best || room->order < best->order) best = room.get();
  if (!best && directory_)
    if (auto to = directory_->FindMatch(source_, c.app, m.expected, m.expectedMaxPlayers))
      return HandOver(c, *to, "quick join");
  if (!best) return Fail(c, FailedOp::JoinRandom, FailureCode::NoMatch, "");
  Enter(c, *best, false);
}

void RoomServer::Handle(Client& c, LeaveRoomMsg&) {
  if (!c.room) return;
  Leave(c);
  SendMsg(c, LeftRoomMsg{});
}

// Callers have made sure that the client is in no room and that this one may be entered; nothing
// is checked again here.
void RoomServer::Enter(Client& c, Room& room, bool created) {
  c.inLobby = false;
  c.room = &room;
  // Numbers are not reused within a room. View ids are derived from them, so a newcomer cannot get
  // the range of somebody who left.
  c.actor = room.nextActor++;
  if (config_.peerSendRate > 0)  // peers at spread phases: no tick carries everyone's send
    c.nextSend = Now() + std::uniform_real_distribution<double>(0.0, 1.0 / config_.peerSendRate)(rng_);
  // Added before the reply is built, so the client finds itself in the list of actors.
  room.actors.push_back({c.actor, c.nickname, &c});
  // 0 means no master yet, so the first to enter becomes it.
  if (room.master == 0) room.master = c.actor;
  room.OwnersChanged();
  c.streamGrants = {};
  c.streamSeen = room.streamCount;  // the samples to come, as before it joined

  JoinedRoomMsg j;
  j.name = room.name;
  j.actor = c.actor;
  j.master = room.master;
  j.state = {room.isOpen, room.isVisible, room.maxPlayers};
  j.isLocked = room.isLocked();
  j.created = created;
  j.props = room.props;
  j.lobbyKeys = room.lobbyKeys;
  for (const Actor& a : room.actors) j.actors.push_back({a.number, a.nickname});
  j.scene = room.scene;
  // Has to be queued ahead of the cached messages below, which refer to the room and actors it
  // describes.
  SendMsg(c, j);
  // Late joiners replay the room's spawns and buffered calls in order, then today's owners.
  for (const CacheEntry& e : room.cache) SendTo(c, e.framed);
  // Replayed spawns carry their creator as sender, so only views held by someone else need a
  // message. A view made by actor 2 and now held by 5 is sent as owner 5, previously 2.
  for (const auto& [id, v] : room.views)
    if (v.owner != v.creator) SendMsg(c, OwnershipChangedMsg{id, v.owner, v.creator});

  Broadcast(room, FrameMessage(ActorJoinedMsg{{c.actor, c.nickname}}), &c);
  LobbyDirty(room);
  LogLine(LOG_INFO, "room \"" + room.name + "\": connection " + std::to_string(c.peer) + " joined as actor " +
                        std::to_string(c.actor));
}

// Removes a whole spawn: all views sharing `root`, their waiting samples, and their cached spawn
// and calls, so that late joiners do not replay them. The members get one message that names the
// root. A sender of 0 means that no actor asked for it.
void RoomServer::DestroySpawn(Room& room, int32_t root, int32_t sender, const Client* except) {
  std::vector<int32_t> ids;
  for (auto& [id, v] : room.views)
    if (v.root == root) ids.push_back(id);
  // The ids were collected first because erasing inside a range loop over the same map would
  // invalidate its iterator.
  for (int32_t id : ids) room.views.erase(id);
  room.DropStreams([&](int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
  room.OwnersChanged();
  room.DropCache(
      [&](const CacheEntry& e) { return std::find(ids.begin(), ids.end(), e.viewId) != ids.end(); });
  Broadcast(room, FrameMessage(DestroyedMsg{sender, root}), except);
}

void RoomServer::Leave(Client& c) {
  Room* rp = c.room;
  if (!rp) return;
  Room& room = *rp;
  int32_t leaver = c.actor;
  c.room = nullptr;
  c.actor = 0;
  c.streamGrants = {};
  // Comes before the broadcasts below, so that none of them is queued for the leaver.
  std::erase_if(room.actors, [&](const Actor& a) { return a.number == leaver; });
  room.OwnersChanged();
  LogLine(LOG_INFO, "room \"" + room.name + "\": actor " + std::to_string(leaver) + " left");
  // CloseRoom destroys the room, and `room` may not be touched afterwards. Its views and cache go
  // with it, and nobody is left to tell.
  if (room.actors.empty()) return CloseRoom(room);

  Broadcast(room, FrameMessage(ActorLeftMsg{{leaver}}));
  if (room.master == leaver) {
    // Numbers rise with each entry, so the lowest is the member who has been in longest: when 1
    // leaves 3 and 5 behind, 3 becomes master.
    room.master = room.LowestActor();
    room.OwnersChanged();
    Broadcast(room, FrameMessage(MasterChangedMsg{{room.master}}));
  }
  // The leaver's spawns go everywhere, with the buffered calls it sent.
  std::vector<int32_t> roots;
  // Only roots are collected, as DestroySpawn takes the other views of the same spawn along.
  for (auto& [id, v] : room.views)
    if (v.creator == leaver && v.root == id) roots.push_back(id);
  // Fixes the order in which the spawns are reported, whatever order the map yields.
  std::sort(roots.begin(), roots.end());
  for (int32_t root : roots) DestroySpawn(room, root, 0, nullptr);
  // DestroySpawn dropped what belonged to the leaver's own views. This drops the calls it had
  // buffered on views of others.
  room.DropCache([&](const CacheEntry& e) { return e.sender == leaver; });
  // What it held of other spawns returns to their creator, or to the room.
  for (auto& [id, v] : room.views) {
    if (v.owner != leaver) continue;
    // A view made by actor 2 goes back to 2 if it is still here, and otherwise to 0, the room.
    int32_t back = room.FindActor(v.creator) ? v.creator : 0;
    Broadcast(room, FrameMessage(OwnershipChangedMsg{id, back, leaver}));
    v.owner = back;
  }
  room.OwnersChanged();
  LobbyDirty(room);
}

void RoomServer::CloseRoom(Room& room) {
  LogLine(LOG_INFO, "room \"" + room.name + "\" closed");
  stats_.roomsClosed++;
  // Must come before the erase, as it reads the room's names. PushLobbies then finds no such room
  // and reports it as removed.
  LobbyDirty(room);
  rooms_.erase({room.app, room.name});
}

void RoomServer::Handle(Client& c, SetRoomPropsMsg& m) {
  if (!c.room) return;
  Room& room = *c.room;
  // Changes are tried on a copy, so a request that would grow too large leaves the room untouched.
  // With {map, mode} set, a request of mode = null and x = 3 gives {map, x}.
  NetProps merged = room.props;
  for (auto& [k, v] : m.props)
    if (v.isNull())
      merged.erase(k);
    else
      merged[k] = v;
  if (merged.size() > WireLimits::MAX_PROPS || EncodedSize(merged) > config_.limits.maxPropsBytes)
    return Bad(c, "properties too large");
  room.props = std::move(merged);
  // Sends the changes alone, nulls included, so that members remove the same keys. The sender gets
  // them too.
  Broadcast(room, FrameMessage(RoomPropsMsg{c.actor, m.props}));
  // The lobby needs a new listing only if a key it shows was changed, and one such key is enough.
  for (auto& [k, v] : m.props)
    if (std::find(room.lobbyKeys.begin(), room.lobbyKeys.end(), k) != room.lobbyKeys.end()) {
      LobbyDirty(room);
      break;
    }
}

void RoomServer::Handle(Client& c, SetRoomStateMsg& m) {
  if (!c.room || c.room->master != c.actor) return;
  Room& room = *c.room;
  room.isOpen = m.isOpen;
  room.isVisible = m.isVisible;
  // 0 keeps the present size. A smaller size does not put anyone out.
  if (m.maxPlayers != 0)
    room.maxPlayers = static_cast<uint8_t>(std::min<uint32_t>(m.maxPlayers, config_.maxPlayersPerRoom));
  RoomStateMsg out;
  out.isOpen = room.isOpen, out.isVisible = room.isVisible, out.maxPlayers = room.maxPlayers;
  Broadcast(room, FrameMessage(out));
  LobbyDirty(room);
}

void RoomServer::Handle(Client& c, SetNicknameMsg& m) {
  // Kept on the client as well, so a name set outside a room is used at the next entry. The actor
  // has its own copy, which is updated below.
  c.nickname = m.nickname;
  if (!c.room) return;
  if (Actor* a = c.room->FindActor(c.actor)) a->nickname = m.nickname;
  Broadcast(*c.room, FrameMessage(NicknameMsg{{c.actor, m.nickname}}));
}

void RoomServer::Handle(Client& c, SetSceneMsg& m) {
  if (!c.room || c.room->master != c.actor) return;
  // Remembered for late joiners, who get it with the reply to their join.
  c.room->scene = m.scene;
  Broadcast(*c.room, FrameMessage(SceneChangedMsg{m.scene}), &c);
}

// ---- views ----

void RoomServer::Handle(Client& c, InstantiateMsg& m) {
  if (m.templateName.empty()) return Bad(c, "bad spawn");
  if (!c.room) return;
  Room& room = *c.room;
  // Each actor may use the ids strictly between two multiples of the block. If the block were
  // 1000, actor 3 would have 3001 to 3999. The product is 64 bits wide so that a large actor
  // number cannot overflow it.
  int64_t lo = static_cast<int64_t>(c.actor) * VIEW_ID_BLOCK, hi = lo + VIEW_ID_BLOCK;
  // All ids are checked before any is stored, so a refused spawn leaves no views behind.
  for (int32_t id : m.viewIds)
    if (id <= lo || id >= hi || room.views.count(id)) return Bad(c, "spawn with a view id it may not use");
  // A spawn that could not be cached would be missing for late joiners, so it is refused for
  // everyone.
  if (room.CacheFull(config_.limits.maxCacheEntries, config_.limits.maxCacheBytes)) {
    stats_.rejected++;
    return LogLine(LOG_WARN, "room \"" + room.name + "\": cache full, spawn refused");
  }
  // The first id is the root of the spawn; the others point to it and are destroyed with it.
  for (int32_t id : m.viewIds) room.views[id] = {c.actor, c.actor, m.viewIds.front()};
  room.OwnersChanged();
  SpawnMsg out;
  // Moves the fields out of `m`, so the code below has to read the view ids from `out`.
  static_cast<SpawnFields&>(out) = std::move(static_cast<SpawnFields&>(m));
  out.sender = c.actor;
  out.serverTime = Now();
  Bytes framed = FrameMessage(out);
  Broadcast(room, framed, &c);
  // The cache entry is filed under the root, where DestroySpawn finds it. The bytes can be moved
  // now, since the broadcast has copied them.
  room.AddToCache(c.actor, out.viewIds.front(), std::move(framed));
}

void RoomServer::Handle(Client& c, DestroyMsg& m) {
  if (!c.room) return;
  Room& room = *c.room;
  const ViewInfo* v = room.FindView(m.viewId);
  if (!v) return;
  if (room.EffectiveOwner(*v) != c.actor) {
    stats_.rejected++;
    return;
  }
  if (v->creator == 0) {
    // A scene object: gone for everyone, late joiners included.
    room.views.erase(m.viewId);
    room.DropStreams([&](int32_t id) { return id == m.viewId; });
    room.OwnersChanged();
    room.DropCache([&](const CacheEntry& e) { return e.viewId == m.viewId; });
    Bytes framed = FrameMessage(DestroyedMsg{c.actor, m.viewId});
    Broadcast(room, framed, &c);
    // Late joiners still have the object in their scene, so its removal is cached for them. Sender
    // 0 keeps the entry when the actor who destroyed it leaves, as Leave drops entries by sender.
    room.AddToCache(0, m.viewId, std::move(framed));
    return;
  }
  // A spawn goes as a whole through its root; the id of one of its other views is ignored.
  if (v->root == m.viewId) DestroySpawn(room, m.viewId, c.actor, &c);
}

void RoomServer::Handle(Client& c, RpcMsg& m) {
  if (m.method.empty()) return Bad(c, "bad remote call");
  if (!c.room) return;
  Room& room = *c.room;
  if (!room.FindView(m.viewId)) return;  // gone already: nothing to call
  RpcRelayMsg out;
  out.sender = c.actor;
  out.serverTime = Now();
  out.viewId = m.viewId;
  out.method = std::move(m.method);
  out.args = std::move(m.args);
  Bytes framed = FrameMessage(out);
  bool buffered = m.target == RpcTarget::AllBuffered || m.target == RpcTarget::OthersBuffered;
  if (buffered) {
    // Refused for those present too. Otherwise they would have run a call that late joiners never
    // get to replay.
    if (room.CacheFull(config_.limits.maxCacheEntries, config_.limits.maxCacheBytes)) {
      stats_.rejected++;
      LogLine(LOG_WARN,
              "room \"" + room.name + "\": cache full, buffered call \"" + out.method + "\" refused");
      return;
    }
    // Filed under the view, so the call disappears from the cache with it. A copy is stored
    // because the bytes are still needed for the broadcast.
    room.AddToCache(c.actor, m.viewId, framed);
  }
  switch (m.target) {
    case RpcTarget::All:
    case RpcTarget::AllBuffered:
      return Broadcast(room, framed);
    case RpcTarget::Others:
    case RpcTarget::OthersBuffered:
      return Broadcast(room, framed, &c);
    case RpcTarget::MasterClient:
      if (Actor* a = room.FindActor(room.master)) SendTo(*a->client, framed);
      return;
  }
}

// Remembers recent answers, so that a steady stream need not look up the owner for each sample. A
// grant holds for one view, one room and one ownersVersion, so a change of owners outdates it
// without anybody clearing it. Null means that the client may not stream this view.
StreamGrant* RoomServer::MayStream(Client& c, const Room& room, int32_t viewId) {
  for (StreamGrant& g : c.streamGrants)
    if (g.viewId == viewId && g.roomOrder == room.order && g.ownersVersion == room.ownersVersion) return &g;
  const ViewInfo* v = room.FindView(viewId);
  if (!v || room.EffectiveOwner(*v) != c.actor) return nullptr;
  // Brings the last grant to the front, where it is overwritten: A, B, C, D becomes D, A, B, C,
  // and the new grant takes D's place. The one granted longest ago is thus given up.
  std::rotate(c.streamGrants.rbegin(), c.streamGrants.rbegin() + 1, c.streamGrants.rend());
  c.streamGrants[0] = {room.order, room.ownersVersion, viewId, c.streamGrants[0].slot};
  return &c.streamGrants[0];
}

void RoomServer::OnStream(Client& c, std::span<const uint8_t> packet) {
  if (packet.size() > config_.limits.maxStreamPacket) return Bad(c, "oversized stream packet");
  if (!c.welcomed) return Bad(c, "stream before hello");
  // Two captures: the callback stays within std::function's own storage (no allocation).
  bool ok = ForEachStreamUp(packet, [this, &c](const StreamEntry& e) {
    stats_.streamUpdatesIn++;
    // Samples may still be on their way when a client leaves its room; they are ignored without
    // counting against it.
    if (c.closing || !c.room) return;
    if (!c.streamUpdates.Take(now_, 1.0)) return RateDrop(c);
    RelayStream(c, *c.room, e);
  });
  if (!ok && !c.closing) Bad(c, "bad stream packet");
}

void RoomServer::RelayStream(Client& c, Room& room, const StreamEntry& e) {
  // Only the owner streams a view; anything else is ignored.
  StreamGrant* grant = MayStream(c, room, e.viewId);
  if (!grant) {
    stats_.rejected++;
    return;
  }
  StreamSlot& slot = room.StreamSlotOf(e.viewId, grant->slot);
  // Saved before the slot is overwritten, since the count of shed samples below compares with the
  // old sample.
  const uint64_t replaced = slot.written;
  const int32_t replacedSender = slot.sender;
  slot.entry.clear();
  AppendStreamDown(slot.entry, c.actor, e.viewId, e.data);
  slot.sender = c.actor;
  // A view has one slot, so a newer sample replaces an older one. The new number makes it unseen
  // for the members, and one that is served late gets just the latest.
  slot.written = ++room.streamCount;
  slot.arrivedAt = now_;
  slot.valueBytes = static_cast<uint32_t>(e.data.size());
  for (Actor& a : room.actors) {
    Client& to = *a.client;
    // If the old sample was number 8 and this member has seen up to 7, it will not get number 8
    // any more; one that has seen 8 missed nothing. A sample of the member's own was not meant for
    // it and does not count.
    if (&to == &c || to.closing) continue;
    // The older sample had not left for this member yet: only the newer one will.
    if (replaced > to.streamSeen && a.number != replacedSender) stats_.streamUpdatesShed++;
    Queue(to);
  }
}

void RoomServer::Handle(Client& c, RequestOwnershipMsg& m) {
  if (!c.room) return;
  Room& room = *c.room;
  const ViewInfo* v = room.FindView(m.viewId);
  if (!v) return;
  int32_t owner = room.EffectiveOwner(*v);
  if (owner == c.actor) return;
  // Only passes the wish on and changes nothing. The view moves if the owner answers with a
  // transfer.
  if (Actor* a = room.FindActor(owner)) SendMsg(*a->client, OwnershipRequestMsg{m.viewId, c.actor});
}

void RoomServer::Handle(Client& c, TransferOwnershipMsg& m) {
  if (!c.room) return;
  Room& room = *c.room;
  const ViewInfo* v = room.FindView(m.viewId);
  if (!v || room.EffectiveOwner(*v) != c.actor || !room.FindActor(m.newOwner)) {
    stats_.rejected++;
    return;
  }
  // A copy, because writing to the map below may concern a view that is not in it yet, and the
  // pointer should not be relied on then.
  ViewInfo info = *v;
  int32_t previous = room.EffectiveOwner(info);
  // Scene view 5, not stored so far, becomes {0, 0, 5}: no creator, and its own root. With the new
  // owner filled in, Enter can tell late joiners who holds it.
  if (!room.views.count(m.viewId)) info = {0, 0, m.viewId};  // a scene view taken over
  info.owner = m.newOwner;
  room.views[m.viewId] = info;
  // Outdates the previous owner's stream grants, so its further samples for this view are turned
  // away.
  room.OwnersChanged();
  Broadcast(room, FrameMessage(OwnershipChangedMsg{m.viewId, m.newOwner, previous}));
}

}  // namespace bf::server
