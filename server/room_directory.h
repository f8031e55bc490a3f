// Where every listed room is: the workers of this process and, through Redis, the workers of
// other servers. Each worker publishes its rooms and load here and reads the others' for its
// lobby, for joins by name, quick joins and for sending a new room to the least-loaded worker.
// Thread-safe; a worker's own rooms never come back to it from here.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/wire/wire_messages.h"

namespace bf::server {

using RoomKey = std::pair<std::string, std::string>;  // (application, room name)

struct WorkerAddress {
  std::string host;  // empty: the host the client is connected to
  uint16_t port = 0;
  uint16_t ports = 1;  // consecutive ports from `port`, 4000 connections each
};

// One worker as the directory knows it.
struct DirectorySource {
  std::string id;  // "<server id>/<worker>"
  WorkerAddress address;
  uint32_t load = 0;  // connections
  bool local = false;
  std::map<RoomKey, net::RoomListEntry> rooms;
};

class RoomDirectory {
 public:
  explicit RoomDirectory(std::string serverId) : serverId_(std::move(serverId)) {}
  const std::string& serverId() const { return serverId_; }

  // A worker of this process; returns its index.
  int AddLocal(WorkerAddress address);
  // A worker's changes since its last call, and its load.
  void Update(int source, const std::string& app, const std::vector<net::RoomListEntry>& changed,
              const std::vector<std::string>& removed);
  void SetLoad(int source, uint32_t load);

  // Everything another worker lists (visible rooms), for the lobby of `self`.
  std::map<RoomKey, net::RoomListEntry> Others(int self) const;
  // Bumped whenever anything listed changes.
  uint64_t generation() const;

  // Where a room of another worker is.
  std::optional<WorkerAddress> Locate(int self, const RoomKey& room) const;
  // The oldest-listed room elsewhere that a quick join may take (listed properties only).
  std::optional<WorkerAddress> FindMatch(int self, const std::string& app, const net::NetProps& expected,
                                         uint8_t expectedMaxPlayers) const;
  // The least-loaded worker when it carries at least `margin` connections less than `self`
  // (with `selfLoad`); counts the client sent there.
  std::optional<WorkerAddress> LessLoaded(int self, uint32_t selfLoad, uint32_t margin);

  // Redis: the other servers' workers replace what was known of them; this process's are read.
  void ReplaceRemote(std::vector<DirectorySource> remote);
  std::vector<DirectorySource> LocalSources() const;
  std::vector<DirectorySource> RemoteSources() const;

 private:
  std::string serverId_;
  mutable std::mutex mutex_;
  std::vector<DirectorySource> local_;
  std::vector<DirectorySource> remote_;
  uint64_t generation_ = 0;
};

// The listing of a worker as stored in Redis: its address, load and rooms.
std::string EncodeSource(const DirectorySource& source);
bool DecodeSource(std::string_view bytes, DirectorySource& out);

}  // namespace bf::server
