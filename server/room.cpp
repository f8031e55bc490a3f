/*
 * Answers questions about one room's members, views, properties and cache, and keeps the stream
 * slots and the cache size in step. It takes no lock, so callers must not use one room from two
 * threads at once.
 */
#include "server/room.h"

#include <algorithm>

namespace bf::server {

Actor* Room::FindActor(int32_t number) {
  for (Actor& a : actors)
    if (a.number == number) return &a;
  return nullptr;
}

int32_t Room::LowestActor() const {
  int32_t lowest = 0;
  for (const Actor& a : actors)
    if (lowest == 0 || a.number < lowest) lowest = a.number;
  return lowest;
}

// An unrecorded id from 1 to VIEW_ID_BLOCK - 1 gets the shared default, whose owner 0 makes
// EffectiveOwner answer with the master.
const ViewInfo* Room::FindView(int32_t viewId) const {
  static const ViewInfo sceneDefault{};
  auto it = views.find(viewId);
  if (it != views.end()) return &it->second;
  if (viewId > 0 && viewId < net::VIEW_ID_BLOCK) return &sceneDefault;
  return nullptr;
}

net::NetProps Room::ListedProps() const {
  net::NetProps out;
  for (const std::string& key : lobbyKeys)
    if (auto it = props.find(key); it != props.end()) out[key] = it->second;
  return out;
}

net::RoomListEntry Room::ListEntry() const {
  net::RoomListEntry e;
  e.name = name;
  e.playerCount = static_cast<uint8_t>(actors.size());
  e.maxPlayers = maxPlayers;
  e.isOpen = isOpen;
  e.isLocked = isLocked();
  e.listedProps = ListedProps();
  return e;
}

bool Room::Matches(const net::NetProps& expected, uint8_t expectedMaxPlayers) const {
  if (!isOpen || !isVisible || isLocked() || isFull()) return false;
  if (expectedMaxPlayers != 0 && expectedMaxPlayers != maxPlayers) return false;
  for (const auto& [key, value] : expected) {
    auto it = props.find(key);
    if (it == props.end() || !(it->second == value)) return false;
  }
  return true;
}

// The hint is checked before use because DropStreams moves slots: if the view went from 3 to 1,
// the search finds it and stores 1. The reference lasts only until a slot is added or dropped.
StreamSlot& Room::StreamSlotOf(int32_t viewId, uint32_t& hint) {
  if (hint < streams.size() && streams[hint].viewId == viewId) return streams[hint];
  for (uint32_t i = 0; i < streams.size(); ++i)
    if (streams[i].viewId == viewId) return streams[hint = i];
  hint = static_cast<uint32_t>(streams.size());
  StreamSlot& fresh = streams.emplace_back();
  fresh.viewId = viewId;
  return fresh;
}

void Room::AddToCache(int32_t sender, int32_t viewId, net::Bytes framed) {
  // Counted before the move empties `framed`.
  cacheBytes += framed.size();
  cache.push_back({sender, viewId, std::move(framed)});
}

}  // namespace bf::server
