// Runs the room service on real sockets: ENet hosts, a tick loop that receives continuously
// and flushes once per tick, and a clean stop. EmbeddedServer runs one on its own thread on
// 127.0.0.1, the game's default when no server address is configured.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/net/wire/enet_transport.h"
#include "server/room_server.h"

namespace bf::server {

struct RunnerOptions {
  net::EnetServerOptions enet;
  ServerConfig config;
  double tickRate = 250.0;  // ticks per second
  // The room clock (seconds); empty: the steady clock from the moment the sockets open.
  std::function<double()> clock;
};

class ServerRunner {
 public:
  // Binds the sockets; false (with `error`) when that fails.
  bool Open(const RunnerOptions& options, std::string* error);
  // Ticks until `stop` turns true, then disconnects everyone and lingers briefly so they hear it.
  void Run(const std::atomic<bool>& stop);
  uint16_t port() const { return port_; }
  RoomServer* server() { return server_.get(); }

 private:
  RunnerOptions options_;
  std::unique_ptr<net::ServerTransport> transport_;
  std::unique_ptr<RoomServer> server_;
  uint16_t port_ = 0;
};

class EmbeddedServer {
 public:
  using Clock = std::function<double()>;
  // `clock`: the room clock (seconds); empty: the steady clock.
  explicit EmbeddedServer(Clock clock = {}) : clock_(std::move(clock)) {}
  ~EmbeddedServer() { Stop(); }
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // Port 0 picks a free one. False (with `error`) when the socket cannot be bound.
  bool Start(uint16_t port = 0, std::string* error = nullptr, ServerConfig config = {});
  void Stop();
  bool running() const { return thread_.joinable(); }
  uint16_t port() const { return port_; }
  // Counters of the running server (read from another thread: approximate).
  ServerStats stats() const;

 private:
  Clock clock_;
  std::unique_ptr<ServerRunner> runner_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  uint16_t port_ = 0;
};

}  // namespace bf::server
