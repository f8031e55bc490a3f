// An in-memory network for tests: one clock, any number of servers and clients, and per-link
// latency, jitter and loss. Reliable packets arrive in order; stream packets may be lost and
// arrive sequenced (a late one is dropped). Deterministic for a given seed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>

#include "platform/net/wire/net_value.h"
#include "platform/net/wire/transport.h"

namespace bf::net {

struct LinkSettings {
  double latency = 0.0;  // one way, seconds
  double jitter = 0.0;   // extra random delay, 0..jitter seconds
  double loss = 0.0;     // chance that a stream packet is lost (reliable ones are retried, i.e. delayed)
};

class MemoryNetwork {
 public:
  explicit MemoryNetwork(uint64_t seed = 1) : rng_(seed) {}
  ~MemoryNetwork();
  MemoryNetwork(const MemoryNetwork&) = delete;
  MemoryNetwork& operator=(const MemoryNetwork&) = delete;

  double now() const { return now_; }
  void SetTime(double t) { now_ = t; }
  void Advance(double dt) { now_ += dt; }
  LinkSettings defaults;

  std::unique_ptr<ServerTransport> Listen(const std::string& address);
  // Connects to a listening address; with no listener the client gets Disconnected.
  std::unique_ptr<ClientTransport> Connect(const std::string& address);
  std::unique_ptr<ClientTransport> Connect(const std::string& address, LinkSettings settings);

  // Sees every packet handed to the network (tests look for what must never travel).
  std::function<void(PeerId link, bool toServer, Channel channel, std::span<const uint8_t> data)> tap;
  // Bytes and packets handed to the network (both directions).
  uint64_t bytesSent = 0, packetsSent = 0;

  struct Pipe;
  struct Link;
  struct Listener;

 private:
  friend class MemoryServerTransport;
  friend class MemoryClientTransport;
  double Delay(const LinkSettings& s);
  bool Lose(const LinkSettings& s);

  double now_ = 0.0;
  std::mt19937_64 rng_;
  std::map<std::string, Listener*> listeners_;
  PeerId nextPeer_ = 1;
  uint64_t nextSeq_ = 0;
};

}  // namespace bf::net
