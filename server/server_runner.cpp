/*
 * Runs room servers on threads: opening builds a transport and a RoomServer for each worker, and
 * running then loops each worker through sleep, tick and timing until the stop flag turns true.
 * Open must succeed before Run, which uses the first worker without a check. Within the loop a
 * RoomServer is touched by its own worker's thread, while Status hands other threads copies kept
 * under statusMutex_. The embedded variant drives the same runner from a thread it owns, with one
 * worker on the loopback address.
 */
#include "server/server_runner.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "server/redis_link.h"
#include "server/status_page.h"

namespace bf::server {

namespace {
constexpr size_t TICK_SAMPLES = 2048;
constexpr double PUBLISH_INTERVAL = 0.5;  // seconds between copies of a worker's figures
constexpr uint32_t HOST_PEERS = 4000;

double Seconds() {
  using namespace std::chrono;
  // Set by the first call; being steady, the count is not moved by changes to the system's wall
  // clock.
  static const auto start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}

// Names this process among the servers sharing a lobby.
std::string NewServerId() {
  char host[64] = {};
  // One byte short, so a host name that gets cut off still ends in a zero.
  gethostname(host, sizeof host - 1);
  std::random_device entropy;
  return std::string(host) + "-" + std::to_string(getpid()) + "-" + std::to_string(entropy() % 100000);
}

// Works on a copy because nth_element reorders it, and the caller's ring must keep its order. The
// rank rounds down: 2048 samples at q = 0.99 give k = 2026.
double Percentile(std::vector<float> v, double q) {
  if (v.empty()) return 0;
  size_t k = static_cast<size_t>(q * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}
}  // namespace

struct ServerRunner::Worker {
  int index = 0;
  uint16_t port = 0;
  // The server holds a reference to the transport, so the transport is declared first and
  // destroyed after it.
  std::unique_ptr<net::ServerTransport> transport;
  std::unique_ptr<RoomServer> server;
  std::vector<float> tickTimes;
  size_t tickNext = 0;
  double nextPublish = 0;
  WorkerStatus status;  // guarded by statusMutex_
};

// Defined here because deleting the unique_ptr members needs the complete Worker, RedisLink and
// StatusPage types.
ServerRunner::ServerRunner() = default;
ServerRunner::~ServerRunner() = default;

uint16_t ServerRunner::port() const { return workers_.empty() ? 0 : workers_[0]->port; }
RoomServer* ServerRunner::server() { return workers_.empty() ? nullptr : workers_[0]->server.get(); }

double ServerRunner::Uptime() const { return Seconds() - startedAt_; }

uint16_t ServerRunner::statusPort() const { return status_ ? status_->port() : 0; }

bool ServerRunner::Open(const RunnerOptions& options, std::string* error) {
  options_ = options;
  startedAt_ = Seconds();
  uint32_t threads = std::max<uint32_t>(1, options.threads);
  // A Redis URL forces a directory even with one worker, which the RedisLink below relies on when
  // it dereferences directory_.
  if (threads > 1 || !options.redisUrl.empty()) directory_ = std::make_unique<RoomDirectory>(NewServerId());
  for (uint32_t i = 0; i < threads; ++i) {
    auto w = std::make_unique<Worker>();
    w->index = static_cast<int>(i);
    net::EnetServerOptions enet = options.enet;
    uint32_t ports = std::max<uint32_t>(1, options.enet.ports);
    if (threads > 1) {  // each worker on its own block of consecutive ports
      // With base port 5055 and 2 ports each, worker 0 starts at 5055 and worker 1 at 5057.
      enet.port = options.enet.port == 0 ? 0 : static_cast<uint16_t>(options.enet.port + i * ports);
      // Two ports allow at most 8000 peers here; a lone worker keeps maxPeers as given.
      enet.maxPeers = std::min(HOST_PEERS * ports, options.enet.maxPeers);
    }
    w->transport = net::CreateEnetServer(enet, error, &w->port);
    if (!w->transport) return false;
    // One clock for every worker: a hand-over keeps the time.
    RoomServer::Clock clock = options.clock;
    if (!clock) clock = [t0 = startedAt_] { return Seconds() - t0; };
    w->server = std::make_unique<RoomServer>(*w->transport, options.config, std::move(clock));
    // Port 0 binds any free ports: a worker is then reached on its first only.
    uint16_t reachable = options.enet.port == 0 ? 1 : static_cast<uint16_t>(ports);
    if (directory_)
      w->server->AttachDirectory(directory_.get(), directory_->AddLocal({"", w->port, reachable}));
    w->tickTimes.reserve(TICK_SAMPLES);
    // Set before the loops start, so Status shows the port ahead of the first publish.
    w->status.port = w->port;
    workers_.push_back(std::move(w));
  }
  if (!options.redisUrl.empty()) {
    redis_ = std::make_unique<RedisLink>(*directory_, options.publicHost, options.redisKeySeconds);
    if (!redis_->Connect(options.redisUrl, error)) return false;
  }
  if (options.statusPort != 0) {
    status_ = std::make_unique<StatusPage>(*this);
    if (!status_->Listen(options.statusBind, options.statusPort, error)) return false;
  }
  return true;
}

void ServerRunner::Run(const std::atomic<bool>& stop) {
  if (redis_) redis_->Start();
  std::vector<std::thread> others;
  for (size_t i = 1; i < workers_.size(); ++i)
    others.emplace_back([this, i, &stop] { RunWorker(*workers_[i], stop); });
  // The first worker runs on the calling thread, so Run blocks until the stop; the Redis link ends
  // only after the workers have joined.
  RunWorker(*workers_[0], stop);
  for (std::thread& t : others) t.join();
  if (redis_) redis_->Stop();
  if (status_) status_->Stop();
}

void ServerRunner::RunWorker(Worker& w, const std::atomic<bool>& stop) {
  const double interval = 1.0 / std::max(1.0, options_.tickRate);
  double next = Seconds() + interval;
  // Nothing leaves before the tick, so what arrives is read at the tick too: the same delay
  // for the traffic, and one pass over the peers per tick instead of one per datagram. A late
  // tick is followed at once by the next (the socket keeps filling meanwhile), but never by a
  // burst of catch-up ticks.
  while (!stop.load(std::memory_order_relaxed)) {
    double wait = next - Seconds();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    double start = Seconds();
    w.server->Tick();
    double end = Seconds();
    w.server->NoteTick(start, end);
    float took = static_cast<float>(end - start);
    // Once full, the vector becomes a ring: tickNext starts at 0, the oldest sample, and moves on
    // by one with each overwrite.
    if (w.tickTimes.size() < TICK_SAMPLES)
      w.tickTimes.push_back(took);
    else
      w.tickTimes[w.tickNext++ % TICK_SAMPLES] = took;
    if (end >= w.nextPublish) Publish(w);
    // At 250 ticks a second, a tick due at 4 ms that ends at 10 ms sets next to 10, not 8, so the
    // missed ticks are dropped.
    next = std::max(next + interval, end);
  }
  w.server->Shutdown();
  double until = Seconds() + 0.2;
  while (Seconds() < until) {
    w.transport->Wait(10);
    w.server->Receive();
    w.transport->Flush();
  }
}

void ServerRunner::Publish(Worker& w) {
  w.nextPublish = Seconds() + PUBLISH_INTERVAL;
  // The copy and the percentiles are made before taking the lock, so readers of Status wait only
  // for the rates and the move.
  WorkerStatus s;
  s.port = w.port;
  s.stats = w.server->stats();
  s.connections = w.server->clientCount();
  s.rooms = w.server->roomCount();
  s.sendRate = w.server->sendRate();
  s.roomPlayers = w.server->RoomPlayerCounts();
  s.tickP50 = Percentile(w.tickTimes, 0.5);
  s.tickP99 = Percentile(w.tickTimes, 0.99);
  s.tickMax = w.tickTimes.empty() ? 0 : *std::max_element(w.tickTimes.begin(), w.tickTimes.end());
  s.at = Uptime();
  std::lock_guard lock(statusMutex_);
  const WorkerStatus& before = w.status;
  // The first publish compares with a zeroed status, giving the average since the start. Later,
  // 500 more messages over 0.5 s make 1000 a second.
  if (double span = s.at - before.at; span > 0) {
    auto per = [span](uint64_t now, uint64_t then) { return static_cast<double>(now - then) / span; };
    s.messagesIn = per(s.stats.messagesIn + s.stats.streamUpdatesIn,
                       before.stats.messagesIn + before.stats.streamUpdatesIn);
    s.messagesOut = per(s.stats.deliveries, before.stats.deliveries);
    s.bytesIn = per(s.stats.bytesIn, before.stats.bytesIn);
    s.bytesOut = per(s.stats.bytesOut, before.stats.bytesOut);
  }
  w.status = std::move(s);
}

std::vector<WorkerStatus> ServerRunner::Status() const {
  std::lock_guard lock(statusMutex_);
  std::vector<WorkerStatus> out;
  for (const auto& w : workers_) out.push_back(w->status);
  return out;
}

bool EmbeddedServer::Start(uint16_t port, std::string* error, ServerConfig config) {
  // A running server must end first: assigning to a joinable std::thread terminates the process.
  Stop();
  RunnerOptions o;
  o.enet.bindAddress = "127.0.0.1";
  o.enet.port = port;
  o.enet.maxPeers = 64;
  o.config = std::move(config);
  o.clock = clock_;
  runner_ = std::make_unique<ServerRunner>();
  if (!runner_->Open(o, error)) {
    runner_.reset();
    return false;
  }
  port_ = runner_->port();
  // An earlier Stop leaves the flag true, which would end the new loop before its first tick.
  stop_ = false;
  thread_ = std::thread([this] { runner_->Run(stop_); });
  return true;
}

void EmbeddedServer::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  // Joined before the reset, since the thread is still inside runner_->Run.
  thread_.join();
  runner_.reset();
}

// Reads the first worker's live counters, not the copy published every half second.
ServerStats EmbeddedServer::stats() const { return runner_ ? runner_->server()->stats() : ServerStats{}; }

}  // namespace bf::server
