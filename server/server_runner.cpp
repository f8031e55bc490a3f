#include "server/server_runner.h"

#include <chrono>

namespace bf::server {

namespace {
double Seconds() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}
}  // namespace

bool ServerRunner::Open(const RunnerOptions& options, std::string* error) {
  options_ = options;
  transport_ = net::CreateEnetServer(options.enet, error, &port_);
  if (!transport_) return false;
  RoomServer::Clock clock = options.clock;
  if (!clock) clock = [t0 = Seconds()] { return Seconds() - t0; };
  server_ = std::make_unique<RoomServer>(*transport_, options.config, std::move(clock));
  return true;
}

void ServerRunner::Run(const std::atomic<bool>& stop) {
  const double interval = 1.0 / std::max(1.0, options_.tickRate);
  double next = Seconds() + interval;
  // Nothing leaves before the tick, so what arrives is read at the tick too: the same delay
  // for the traffic, and one pass over the peers per tick instead of one per datagram.
  while (!stop.load(std::memory_order_relaxed)) {
    double wait = next - Seconds();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    server_->Tick();
    double now = Seconds();
    next += interval;
    if (next < now) next = now + interval;  // fell behind: no burst of catch-up ticks
  }
  server_->Shutdown();
  double until = Seconds() + 0.2;
  while (Seconds() < until) {
    transport_->Wait(10);
    server_->Receive();
    transport_->Flush();
  }
}

bool EmbeddedServer::Start(uint16_t port, std::string* error, ServerConfig config) {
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
  stop_ = false;
  thread_ = std::thread([this] { runner_->Run(stop_); });
  return true;
}

void EmbeddedServer::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
  runner_.reset();
}

ServerStats EmbeddedServer::stats() const { return runner_ ? runner_->server()->stats() : ServerStats{}; }

}  // namespace bf::server
