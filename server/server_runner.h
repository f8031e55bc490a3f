// Runs the room service on real sockets: one or more workers, each a thread with its own ENet
// host on its own port and its own rooms, sharing one lobby through a RoomDirectory (and,
// with Redis, with other servers); a tick loop that receives continuously and flushes once
// per tick; the status page; and a clean stop. EmbeddedServer runs one worker on its own
// thread on 127.0.0.1, the game's default when no server address is configured.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/wire/enet_transport.h"
#include "server/datagram_batch.h"
#include "server/room_directory.h"
#include "server/room_server.h"

namespace bf::server {

class RedisLink;
class StatusPage;

struct RunnerOptions {
  net::EnetServerOptions enet;
  ServerConfig config;
  double tickRate = 250.0;  // ticks per second
  uint32_t threads = 1;     // workers; worker i listens on enet.ports ports from enet.port + i * enet.ports
  uint16_t statusPort = 0;  // 0: no status page
  std::string statusBind = "127.0.0.1";
  std::string redisUrl;    // "redis://HOST:PORT"; empty: this server is its own directory
  std::string publicHost;  // what other servers' clients connect to (with Redis)
  double redisKeySeconds = 5.0;
  // The room clock (seconds) of every worker; empty: the steady clock from the moment the
  // sockets open.
  std::function<double()> clock;
  // The batched sockets' counts, where the executable has them (see enet_socket_batching.h).
  std::function<DatagramBatchStats()> socketStats;
};

// A worker's figures as the status page shows them (copied twice a second).
struct WorkerStatus {
  uint16_t port = 0;
  ServerStats stats;
  size_t connections = 0, rooms = 0;
  std::vector<std::pair<std::string, size_t>> roomPlayers;
  double tickP50 = 0, tickP99 = 0, tickMax = 0;  // seconds, over the recent ticks
  double sendRate = 0;  // sends a second to each player in a room now (less when overloaded)
  // Per second since the copy before (messages count stream updates and deliveries).
  double messagesIn = 0, messagesOut = 0, bytesIn = 0, bytesOut = 0;
  double at = 0;  // seconds since start
};

class ServerRunner {
 public:
  ServerRunner();
  ~ServerRunner();
  // Binds the sockets (and the status port); false (with `error`) when that fails.
  bool Open(const RunnerOptions& options, std::string* error);
  // Ticks until `stop` turns true, then disconnects everyone and lingers briefly so they hear it.
  void Run(const std::atomic<bool>& stop);
  uint16_t port() const;
  uint16_t statusPort() const;
  RoomServer* server();
  size_t workerCount() const { return workers_.size(); }
  std::vector<WorkerStatus> Status() const;
  const RoomDirectory* directory() const { return directory_.get(); }
  double Uptime() const;
  const RunnerOptions& options() const { return options_; }

 private:
  struct Worker;
  void RunWorker(Worker& w, const std::atomic<bool>& stop);
  void Publish(Worker& w);

  RunnerOptions options_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::unique_ptr<RoomDirectory> directory_;
  std::unique_ptr<RedisLink> redis_;
  std::unique_ptr<StatusPage> status_;
  mutable std::mutex statusMutex_;
  double startedAt_ = 0;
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
