// brawlfield-server: the room service as a process.
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>

#include "platform/net/wire/wire_messages.h"
#include "server/enet_block_pool.h"
#include "server/enet_socket_batching.h"
#include "server/server_runner.h"

namespace {
std::atomic<bool> stopRequested{false};
// Only sets a flag, because little else is allowed inside a signal handler; the logging and
// closing happen in main once Run has returned.
void OnSignal(int) { stopRequested = true; }
constexpr const char* VERSION = "0.1.0";
}  // namespace

int main(int argc, char** argv) {
  bf::server::RunnerOptions options;
  // Defaults are set before the options are declared, because capture_default_str copies the value
  // of that moment into the help text.
  options.enet.bindAddress = "0.0.0.0";
  options.enet.port = bf::server::DEFAULT_PORT;
  options.config.peerSendRate = 30;
  bool showVersion = false;
  bool batchSockets = true;
  CLI::App app{"brawlfield-server: lobby, rooms and relay for Brawlfield"};
  app.add_option("--bind", options.enet.bindAddress, "address to listen on")->capture_default_str();
  app.add_option("--port", options.enet.port, "UDP port (with --ports N, the first of N)")
      ->capture_default_str();
  app.add_option("--ports", options.enet.ports,
                 "number of consecutive ports (4000 connections each; with --threads, of each worker)")
      ->capture_default_str()
      ->check(CLI::Range(1, 16));
  app.add_option("--max-rooms", options.config.maxRooms, "most rooms at once")->capture_default_str();
  // 255 is the most a room can hold, since Room keeps maxPlayers and ListEntry sends the player
  // count as uint8_t.
  app.add_option("--max-players", options.config.maxPlayersPerRoom, "most players per room")
      ->capture_default_str()
      ->check(CLI::Range(1, 255));
  app.add_option("--max-connections", options.config.maxConnections, "most connections at once")
      ->capture_default_str();
  // The range includes its ends, so 0 passes the check and can stand for no limit.
  app.add_option("--connects-per-second", options.enet.connects.perSecond,
                 "new connections one address may open each second (0: no limit)")
      ->capture_default_str()
      ->check(CLI::Range(0.0, 100000.0));
  app.add_option("--tick-rate", options.tickRate, "server ticks per second")
      ->capture_default_str()
      ->check(CLI::Range(1.0, 2000.0));
  app.add_option("--send-rate", options.config.peerSendRate,
                 "sends per second to each player in a room (0: every tick); 30 adds at most 33 ms")
      ->capture_default_str()
      ->check(CLI::Range(0.0, 1000.0));
  app.add_option("--threads", options.threads, "worker threads, each on its own ports from --port on")
      ->capture_default_str()
      ->check(CLI::Range(1, 64));
  app.add_option("--status-port", options.statusPort, "HTTP port of the status page and /metrics (0: none)")
      ->capture_default_str();
  app.add_option("--status-bind", options.statusBind, "address the status page listens on")
      ->capture_default_str();
  app.add_option("--redis", options.redisUrl, "redis://HOST:PORT: share one lobby with the servers using it");
  app.add_option("--public-address", options.publicHost,
                 "host other servers send players to (with --redis; default: --bind, or 127.0.0.1)");
  // A longer lifetime rides out longer Redis outages but keeps a dead server listed longer: at
  // 600, for up to ten minutes after its last renewal.
  app.add_option("--redis-key-seconds", options.redisKeySeconds, "lifetime of this server's Redis keys")
      ->capture_default_str()
      ->check(CLI::Range(1.0, 600.0));
  // An option with a value rather than a flag, because it is on by default and needs a way to say
  // 0.
  app.add_option("--batch-sockets", batchSockets,
                 "send and read many datagrams per system call (0: one each, as plain ENet does)")
      ->capture_default_str();
  app.add_flag("--version", showVersion, "print the version and exit");
  // The macro returns from main on a bad argument and also after --help, so nothing below runs in
  // either case.
  CLI11_PARSE(app, argc, argv);
  if (showVersion) {
    std::printf("brawlfield-server %s (protocol %d)\n", VERSION, bf::net::PROTOCOL_VERSION);
    return 0;
  }
  // Copied only after parsing, so that --max-connections also sets the number of ENet peers.
  options.enet.maxPeers = options.config.maxConnections;
  if (options.publicHost.empty())
    options.publicHost = options.enet.bindAddress == "0.0.0.0" ? "127.0.0.1" : options.enet.bindAddress;
  // 8 MiB for receiving and 4 MiB for sending; no option changes them.
  options.enet.receiveBufferBytes = 8 << 20;
  options.enet.sendBufferBytes = 4 << 20;

  // Installed before anything is opened, so a signal that comes during Open is remembered in the
  // flag instead of killing the process.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // The allocator and the batching choice both have to be in place before Open, as ENet hosts must
  // not exist yet when they are set.
  bf::server::InstallEnetBlockPool();
  bf::server::EnableEnetSocketBatching(batchSockets);
  // Without batching the totals would stay at zero, so the runner is given no source for them.
  if (batchSockets) options.socketStats = bf::server::EnetSocketBatchStats;
  bf::server::ServerRunner runner;
  std::string error;
  if (!runner.Open(options, &error)) {
    spdlog::error("[server] {}", error);
    return 1;
  }
  spdlog::info("[server] listening on {}:{} ({} worker{}, {} rooms, {} players per room, {} ticks/s)",
               options.enet.bindAddress, runner.port(), runner.workerCount(),
               runner.workerCount() > 1 ? "s" : "", options.config.maxRooms, options.config.maxPlayersPerRoom,
               options.tickRate);
  if (runner.statusPort() != 0)
    spdlog::info("[server] status page on http://{}:{}/ (metrics at /metrics)", options.statusBind,
                 runner.statusPort());
  if (!options.redisUrl.empty())
    spdlog::info("[server] sharing the lobby through {} as {}", options.redisUrl, options.publicHost);
  runner.Run(stopRequested);
  if (batchSockets) {
    // Read after Run, and complete even for sockets closed by then, because enet_socket_destroy
    // adds their counts to the closed totals.
    const bf::server::DatagramBatchStats s = bf::server::EnetSocketBatchStats();
    spdlog::info(
        "[server] sockets: {} datagrams out in {} calls ({} lost), {} in in {} calls ({} oversized dropped)",
        s.sent, s.sendCalls, s.sendLost, s.received, s.receiveCalls, s.oversized);
  }
  spdlog::info("[server] stopped");
  return 0;
}
