// One room of the service: members and the master client, custom properties and which are
// listed in the lobby, network views and their owners, and the cache of spawns and buffered
// calls replayed to anyone who joins later.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/wire/wire_messages.h"

namespace bf::server {

struct Client;

struct Actor {
  int32_t number = 0;
  std::string nickname;
  Client* client = nullptr;
};

struct ViewInfo {
  int32_t owner = 0;    // 0: the room's (the master client acts for it)
  int32_t creator = 0;  // 0: a scene view
  int32_t root = 0;     // first view id of the spawn it belongs to
};

// The newest sample of one streamed view, encoded once as every receiver gets it.
struct StreamSlot {
  int32_t viewId = 0;
  int32_t sender = 0;    // the actor that streamed it
  uint64_t written = 0;  // the room's stream count when it was written
  double arrivedAt = 0;
  uint32_t valueBytes = 0;
  net::Bytes entry;
};

struct CacheEntry {
  int32_t sender = 0;
  int32_t viewId = 0;  // the view the entry concerns
  net::Bytes framed;   // the relayed message as every receiver gets it
};

class Room {
 public:
  std::string app;  // application id and version: only equal ones meet
  std::string name;
  uint8_t maxPlayers = 10;
  bool isOpen = true, isVisible = true;
  std::string password;
  net::NetProps props;
  std::vector<std::string> lobbyKeys;
  std::vector<Actor> actors;  // by actor number
  int32_t nextActor = 1;
  int32_t master = 0;
  std::string scene;
  std::unordered_map<int32_t, ViewInfo> views;
  std::vector<CacheEntry> cache;
  size_t cacheBytes = 0;
  uint64_t order = 0;  // creation order: quick join fills the oldest match first
  // Changes whenever a view or the master does: a stream the owner check let through before
  // may pass again unchecked while it stays the same (see StreamGrant).
  uint64_t ownersVersion = 0;
  void OwnersChanged() { ++ownersVersion; }
  // The newest sample of each streamed view. A member's send carries the slots written since
  // its last one, so a newer sample replaces an older one it has not been sent yet.
  std::vector<StreamSlot> streams;
  uint64_t streamCount = 0;  // samples written so far
  // The slot of `viewId` (a new one when it has none); `hint` is where it was last time.
  StreamSlot& StreamSlotOf(int32_t viewId, uint32_t& hint);
  // Forgets the samples of the views `pred` selects (destroyed ones).
  template <class Pred>
  void DropStreams(Pred pred) {
    std::erase_if(streams, [&](const StreamSlot& s) { return pred(s.viewId); });
  }

  bool isLocked() const { return !password.empty(); }
  bool isFull() const { return actors.size() >= maxPlayers; }
  Actor* FindActor(int32_t number);
  // The lowest actor number, 0 when empty.
  int32_t LowestActor() const;
  // The view's record; scene views nobody has taken over yet get a default one.
  const ViewInfo* FindView(int32_t viewId) const;
  int32_t EffectiveOwner(const ViewInfo& v) const { return v.owner != 0 ? v.owner : master; }
  // The lobby-listed properties.
  net::NetProps ListedProps() const;
  net::RoomListEntry ListEntry() const;
  // Whether a quick join with these expectations may take this room.
  bool Matches(const net::NetProps& expected, uint8_t expectedMaxPlayers) const;
  void AddToCache(int32_t sender, int32_t viewId, net::Bytes framed);
  // No room for another spawn or buffered call.
  bool CacheFull(uint32_t maxEntries, size_t maxBytes) const {
    return cache.size() >= maxEntries || cacheBytes >= maxBytes;
  }
  // Drops the cache entries that `pred` selects.
  template <class Pred>
  void DropCache(Pred pred) {
    std::erase_if(cache, [&](const CacheEntry& e) {
      if (!pred(e)) return false;
      cacheBytes -= e.framed.size();
      return true;
    });
  }
};

}  // namespace bf::server
