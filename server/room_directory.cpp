/*
 * Holds the room listings and loads of this server's workers and of remote ones, and picks where a
 * player should go. Workers write their own source through the index AddLocal gave them, while
 * ReplaceRemote swaps the whole remote list. Every method of the directory takes mutex_ and
 * returns copies, so no result points into the lists after the lock is gone. EncodeSource and
 * DecodeSource turn one source into bytes and back.
 */
#include "server/room_directory.h"

#include <algorithm>

namespace bf::server {

using namespace bf::net;

namespace {
// Bounds the room count that DecodeSource accepts from a listing.
constexpr uint32_t MAX_ROOMS_PER_SOURCE = 100000;

// Sees only the listed properties, so an expected key that the room does not list counts as a
// mismatch, even if the room itself has it.
bool ListedMatch(const RoomListEntry& e, const NetProps& expected, uint8_t expectedMaxPlayers) {
  if (!e.isOpen || e.isLocked || e.playerCount >= e.maxPlayers) return false;
  if (expectedMaxPlayers != 0 && expectedMaxPlayers != e.maxPlayers) return false;
  for (const auto& [key, value] : expected) {
    auto it = e.listedProps.find(key);
    if (it == e.listedProps.end() || !(it->second == value)) return false;
  }
  return true;
}
}  // namespace

int RoomDirectory::AddLocal(WorkerAddress address) {
  std::lock_guard lock(mutex_);
  DirectorySource s;
  // The number in the id is the index returned below: the first worker gets "<server>/0", the
  // prefix by which RedisLink recognises its own keys.
  s.id = serverId_ + "/" + std::to_string(local_.size());
  s.address = std::move(address);
  s.local = true;
  local_.push_back(std::move(s));
  return static_cast<int>(local_.size() - 1);
}

void RoomDirectory::Update(int source, const std::string& app, const std::vector<RoomListEntry>& changed,
                           const std::vector<std::string>& removed) {
  std::lock_guard lock(mutex_);
  auto& rooms = local_.at(source).rooms;
  // Changes go in before removals, so a name in both lists ends up removed.
  for (const RoomListEntry& e : changed) rooms[{app, e.name}] = e;
  for (const std::string& name : removed) rooms.erase({app, name});
  if (!changed.empty() || !removed.empty()) generation_++;
}

void RoomDirectory::SetLoad(int source, uint32_t load) {
  std::lock_guard lock(mutex_);
  // Leaves generation_ alone, which counts changes of the rooms, not of load.
  local_.at(source).load = load;
}

std::map<RoomKey, RoomListEntry> RoomDirectory::Others(int self) const {
  std::lock_guard lock(mutex_);
  std::map<RoomKey, RoomListEntry> out;
  // insert keeps an entry that is already there, so for a room listed twice the lowest local index
  // wins, and local beats remote. Locate searches in the same order and so finds the same source.
  for (size_t i = 0; i < local_.size(); ++i)
    if (static_cast<int>(i) != self) out.insert(local_[i].rooms.begin(), local_[i].rooms.end());
  for (const DirectorySource& s : remote_) out.insert(s.rooms.begin(), s.rooms.end());
  return out;
}

uint64_t RoomDirectory::generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

std::optional<WorkerAddress> RoomDirectory::Locate(int self, const RoomKey& room) const {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < local_.size(); ++i)
    if (static_cast<int>(i) != self && local_[i].rooms.count(room)) return local_[i].address;
  for (const DirectorySource& s : remote_)
    if (s.rooms.count(room)) return s.address;
  return std::nullopt;
}

std::optional<WorkerAddress> RoomDirectory::FindMatch(int self, const std::string& app,
                                                      const NetProps& expected,
                                                      uint8_t expectedMaxPlayers) const {
  std::lock_guard lock(mutex_);
  const DirectorySource* best = nullptr;
  const RoomListEntry* bestRoom = nullptr;
  auto consider = [&](const DirectorySource& s) {
    for (const auto& [key, e] : s.rooms) {
      if (key.first != app || !ListedMatch(e, expected, expectedMaxPlayers)) continue;
      // The fullest first: players meet sooner than in many half-empty rooms.
      if (!bestRoom || e.playerCount > bestRoom->playerCount) best = &s, bestRoom = &e;
    }
  };
  for (size_t i = 0; i < local_.size(); ++i)
    if (static_cast<int>(i) != self) consider(local_[i]);
  for (const DirectorySource& s : remote_) consider(s);
  if (!best) return std::nullopt;
  return best->address;
}

std::optional<WorkerAddress> RoomDirectory::LessLoaded(int self, uint32_t selfLoad, uint32_t margin) {
  std::lock_guard lock(mutex_);
  local_.at(self).load = selfLoad;
  DirectorySource* best = &local_[self];
  for (DirectorySource& s : local_)
    if (s.load < best->load) best = &s;
  for (DirectorySource& s : remote_)
    if (s.load < best->load) best = &s;
  // The other worker must be lighter by at least the margin: with a load of 10 and a margin of 3,
  // a load of 7 is taken and 8 is not. On equal loads the player stays here.
  if (best == &local_[self] || best->load + margin > selfLoad) return std::nullopt;
  best->load++;  // until it reports again: the next room goes elsewhere if this one fills up
  return best->address;
}

void RoomDirectory::ReplaceRemote(std::vector<DirectorySource> remote) {
  std::lock_guard lock(mutex_);
  for (DirectorySource& s : remote) s.local = false;
  // Compared before the move, by position, id and rooms. New loads or addresses are stored but do
  // not raise generation_, and the same sources in another order count as a change.
  bool same = remote.size() == remote_.size();
  for (size_t i = 0; same && i < remote.size(); ++i)
    same = remote[i].id == remote_[i].id && remote[i].rooms == remote_[i].rooms;
  remote_ = std::move(remote);
  if (!same) generation_++;
}

std::vector<DirectorySource> RoomDirectory::LocalSources() const {
  std::lock_guard lock(mutex_);
  return local_;
}

std::vector<DirectorySource> RoomDirectory::RemoteSources() const {
  std::lock_guard lock(mutex_);
  return remote_;
}

// Field order must match DecodeSource, and a change of layout needs a new PROTOCOL_VERSION, the
// only thing a reader checks first. Of the room key only the app is written; the name is inside
// the entry.
std::string EncodeSource(const DirectorySource& source) {
  Bytes out;
  WireWriter w(out);
  w.U8(PROTOCOL_VERSION);
  w.Str(source.id);
  w.Str(source.address.host);
  w.VarU(source.address.port);
  w.VarU(source.address.ports);
  w.VarU(source.load);
  w.VarU(source.rooms.size());
  for (const auto& [key, entry] : source.rooms) {
    w.Str(key.first);
    entry.Write(w);
  }
  return std::string(out.begin(), out.end());
}

// Once the version has matched, `out` is overwritten even if decoding fails later, so use it only
// on true. A listing of another protocol version is refused at the first byte.
bool DecodeSource(std::string_view bytes, DirectorySource& out) {
  WireReader r(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  if (r.U8() != PROTOCOL_VERSION) return false;
  out = {};
  out.id = r.Str(2 * MAX_NAME);
  out.address.host = r.Str(2 * MAX_NAME);
  out.address.port = static_cast<uint16_t>(r.VarU32(UINT16_MAX));
  // A port count of 0 becomes 1.
  out.address.ports = static_cast<uint16_t>(std::max<uint32_t>(1, r.VarU32(UINT16_MAX)));
  out.load = r.VarU32();
  uint32_t count = r.VarU32(MAX_ROOMS_PER_SOURCE);
  // Stops at the first failed read, so a large count in a cut-off listing does not keep the loop
  // running.
  for (uint32_t i = 0; i < count && r.ok(); ++i) {
    std::string app = r.Str(2 * MAX_NAME + 1);
    RoomListEntry e;
    e.Read(r);
    // std::move is only a cast here; the key copies e.name before the assignment empties the
    // entry.
    if (r.ok()) out.rooms[{app, e.name}] = std::move(e);
  }
  // Bytes left over after the last room also make the listing invalid.
  return r.ok() && r.atEnd();
}

}  // namespace bf::server
