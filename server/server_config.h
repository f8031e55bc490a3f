// Settings, limits and counters of the room service.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace bf::server {

// The port a hosted server listens on unless told otherwise; a game without a configured server
// hosts its embedded one there too, so copies on one machine find each other.
inline constexpr uint16_t DEFAULT_PORT = 5055;

struct ServerLimits {
  uint32_t maxReliablePacket = 64 * 1024;  // bytes
  uint32_t maxStreamPacket = 2048;
  double messagesPerSecond = 300;  // operations and remote calls
  double messageBurst = 600;
  double streamUpdatesPerSecond = 400;  // stream entries
  double streamBurst = 800;
  double bytesPerSecond = 256 * 1024;
  double byteBurst = 512 * 1024;
  uint32_t maxBadPerWindow = 50;          // malformed, oversized or unknown messages ...
  uint32_t maxRateDropsPerWindow = 5000;  // ... or messages over the rate, per window
  double abuseWindow = 10.0;              // seconds
  uint32_t maxPropsBytes = 8 * 1024;      // encoded custom properties of a room
  uint32_t maxCacheEntries = 4096;        // spawns and buffered calls per room
  uint32_t maxCacheBytes = 1024 * 1024;
};

struct ServerConfig {
  uint32_t maxRooms = 1000;
  uint32_t maxPlayersPerRoom = 20;  // also the size of rooms created with no maximum
  uint32_t maxConnections = 12000;
  double lobbyInterval = 0.1;          // seconds between room list pushes
  uint32_t streamPacketBudget = 1200;  // bytes per stream packet (one datagram)
  // Sends per second to each player in a room: what arrives in between shares datagrams. 0: every
  // tick. Replies to a player's own requests leave at the next tick regardless.
  double peerSendRate = 0;
  // A flush running longer than this reads what arrived meanwhile, so the socket's receive
  // buffer never overflows behind it (seconds; 0: never). Reading costs a pass over the peers.
  double receiveDuringFlushAfter = 0.002;
  // With a shared lobby, a new room goes to the least-loaded worker when it has at least this
  // many connections less than this one: nearly even workers keep their rooms instead of
  // passing players back and forth.
  uint32_t handOverMargin = 10;
  ServerLimits limits;
  // Log sink; empty: spdlog.
  std::function<void(int level, const std::string& line)> log;
};

struct ServerStats {
  uint64_t connections = 0, disconnections = 0;
  uint64_t packetsIn = 0, bytesIn = 0, messagesIn = 0;
  uint64_t packetsOut = 0, bytesOut = 0;
  uint64_t deliveries = 0;  // messages handed to receivers (a call to 9 others counts 9)
  uint64_t streamUpdatesIn = 0, streamUpdatesOut = 0, streamBytesOut = 0, streamValueBytesOut = 0;
  uint64_t streamPacketsOut = 0;
  // Stream updates replaced by a newer sample of their view before they were sent.
  uint64_t streamUpdatesShed = 0;
  uint64_t sheddingSteps = 0;  // times the server slowed its sends for the load
  uint64_t malformed = 0, rateDropped = 0, rejected = 0, abuseDisconnects = 0;
  uint64_t roomsCreated = 0, roomsClosed = 0;

  ServerStats& operator+=(const ServerStats& o) {
    connections += o.connections, disconnections += o.disconnections;
    packetsIn += o.packetsIn, bytesIn += o.bytesIn, messagesIn += o.messagesIn;
    packetsOut += o.packetsOut, bytesOut += o.bytesOut, deliveries += o.deliveries;
    streamUpdatesIn += o.streamUpdatesIn, streamUpdatesOut += o.streamUpdatesOut;
    streamBytesOut += o.streamBytesOut, streamValueBytesOut += o.streamValueBytesOut;
    streamPacketsOut += o.streamPacketsOut;
    streamUpdatesShed += o.streamUpdatesShed, sheddingSteps += o.sheddingSteps;
    malformed += o.malformed, rateDropped += o.rateDropped, rejected += o.rejected;
    abuseDisconnects += o.abuseDisconnects;
    roomsCreated += o.roomsCreated, roomsClosed += o.roomsClosed;
    return *this;
  }
};

}  // namespace bf::server
