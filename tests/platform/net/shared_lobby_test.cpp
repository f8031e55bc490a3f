// One lobby over several workers and several servers: rooms listed everywhere, players handed
// on to the worker holding their room without noticing, a dead server dropping out when its
// Redis keys expire; and the operators' status page and metrics.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "platform/core/templates.h"
#include "platform/net/loopback_util.h"
#include "server/redis_link.h"
#include "server/server_runner.h"

namespace bf {
namespace {

// A runner of `threads` workers on free loopback ports, ticking on its own thread.
struct RunningServer {
  server::ServerRunner runner;
  // Written by the test's thread and read by the runner's, hence atomic.
  std::atomic<bool> stop{false};
  std::thread thread;
  explicit RunningServer(uint32_t threads, uint16_t statusPort = 0, uint32_t handOverMargin = 10) {
    server::RunnerOptions o;
    o.enet.bindAddress = "127.0.0.1";
    o.enet.maxPeers = 32;
    o.threads = threads;
    o.statusPort = statusPort;
    o.config.log = [](int, const std::string&) {};
    o.config.peerSendRate = 30;
    o.config.handOverMargin = handOverMargin;
    std::string error;
    EXPECT_TRUE(runner.Open(o, &error)) << error;
    // The thread starts only after Open, so the worker ports can be read as soon as the
    // constructor returns.
    thread = std::thread([this] { runner.Run(stop); });
  }
  ~RunningServer() {
    // The flag must be set before the join, or Run would have no reason to return; a std::thread
    // destroyed without a join would end the program.
    stop = true;
    thread.join();
  }
  // Workers are numbered from 0, and at() throws for a number past the last worker.
  uint16_t WorkerPort(size_t i) const { return runner.Status().at(i).port; }
};

// Looks only at the list this client has received so far, so callers repeat it inside TickUntil
// until the lobby catches up.
bool Lists(const NetworkClient& c, const std::string& room) {
  for (const RoomInfo& r : c.roomList())
    if (r.name == room) return true;
  return false;
}

// The device is declared before net because net refers to a system obtained from it. The event
// handlers capture this, so a Player has to stay where it was built.
struct Player {
  Device device;
  NetworkClient& net;
  int connectedEvents = 0, enteredEvents = 0;
  explicit Player(const std::string& name)
      : device(DeviceOptions{name}), net(device.GetOrAddSystem<NetworkClient>()) {
    net.events.ConnectedToMaster.Subscribe([this] { connectedEvents++; });
    net.events.PlayerEnteredRoom.Subscribe([this](NetPlayer) { enteredEvents++; });
  }
  // Makes the player's device the current one for the length of the call, so that two players can
  // take turns in one thread.
  template <class F>
  void Do(F f) {
    Device::Scope s(device);
    f(net);
  }
  bool Connect(uint16_t port) {
    Do([&](NetworkClient& n) { n.Connect(Loopback(port)); });
    // Only this player's device is ticked here; other players stand still during the wait.
    return TickUntil({&device}, [&] { return net.isConnected(); });
  }
};

TEST(SharedLobby, WorkersListEachOthersRoomsAndHandPlayersOnToTheRoom) {
  RunningServer server(2);
  Player a("a"), b("b");
  // The players start on different workers, so b can reach the room only by being handed over.
  ASSERT_TRUE(a.Connect(server.WorkerPort(0)));
  ASSERT_TRUE(b.Connect(server.WorkerPort(1)));
  a.Do([](NetworkClient& n) { n.CreateRoom("Arena", {}); });
  b.Do([](NetworkClient& n) { n.JoinLobby(); });
  ASSERT_TRUE(TickUntil({&a.device, &b.device}, [&] { return a.net.inRoom() && Lists(b.net, "Arena"); }));
  b.Do([](NetworkClient& n) { n.JoinRoom("Arena"); });
  // The hand-over is complete only when both sides agree: b is in the room and a has been told of
  // the newcomer.
  ASSERT_TRUE(TickUntil({&a.device, &b.device}, [&] { return b.net.inRoom() && a.enteredEvents == 1; }));
  EXPECT_EQ(b.net.room()->name, "Arena");
  EXPECT_EQ(b.net.room()->players.size(), 2u);
  EXPECT_EQ(b.connectedEvents, 1);  // the hand-over is not a second connection for the game
  // Workers of one process keep one clock.
  EXPECT_NEAR(a.net.ServerTime(), b.net.ServerTime(), 0.01);

  // The default value serves as "nothing reported yet", and the wait below ends when it changes.
  NetFailure failure{};
  b.net.events.JoinRoomFailed.Subscribe([&](NetFailure f, std::string) { failure = f; });
  b.Do([](NetworkClient& n) { n.LeaveRoom(); });
  // Leaving takes a round trip, so the next join waits until the client is back on the master.
  ASSERT_TRUE(TickUntil({&b.device}, [&] { return b.net.state() == ClientState::ConnectedToMaster; }));
  b.Do([](NetworkClient& n) { n.JoinRoom("Nowhere"); });
  ASSERT_TRUE(TickUntil({&b.device}, [&] { return failure != NetFailure{}; }));
  EXPECT_EQ(failure, NetFailure::RoomMissing);
}

TEST(SharedLobby, NewRoomsGoToTheLeastLoadedWorker) {
  // The margin is 1 instead of the usual 10, so a difference of two connections is enough to move
  // a new room.
  RunningServer server(2, 0, 1);
  Player a("a"), b("b");
  ASSERT_TRUE(a.Connect(server.WorkerPort(0)));
  ASSERT_TRUE(b.Connect(server.WorkerPort(0)));
  // The choice of worker depends on these counts, so both connections must be visible before the
  // room is requested.
  ASSERT_TRUE(TickUntil({&a.device, &b.device}, [&] { return server.runner.Status()[0].connections == 2; }));
  a.Do([](NetworkClient& n) { n.CreateRoom("Busy", {}); });  // two here, none there: it moves
  ASSERT_TRUE(TickUntil({&a.device, &b.device}, [&] { return a.net.inRoom(); }));
  // Like a join, a create that moves to another worker must not look like a second connection to
  // the game.
  EXPECT_EQ(a.connectedEvents, 1);
  EXPECT_TRUE(a.net.room()->players.size() == 1 && a.net.isMasterClient());
  ASSERT_TRUE(TickUntil({&a.device, &b.device}, [&] { return server.runner.Status()[1].rooms == 1; }));
  EXPECT_EQ(server.runner.Status()[0].rooms, 0u);
}

// Each line of the Prometheus text format: a comment, or `name{labels} value`.
bool IsPrometheusText(const std::string& text, std::string* bad) {
  static const std::regex comment(R"(# (HELP|TYPE) [a-zA-Z_:][a-zA-Z0-9_:]* .+)");
  static const std::regex sample(
      R"([a-zA-Z_:][a-zA-Z0-9_:]*(\{[a-zA-Z_][a-zA-Z0-9_]*="([^"\\\n]|\\.)*"(,[a-zA-Z_][a-zA-Z0-9_]*="([^"\\\n]|\\.)*")*\})? [-+0-9.eE]+|[-+]?Inf|NaN)");
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The comma expression stores the complaint and then returns false.
    if (end == std::string::npos) return *bad = "no newline at the end", false;
    std::string line = text.substr(start, end - start);
    // An empty line has a null character at index 0, so it is tried as a sample and refused.
    if (!std::regex_match(line, line[0] == '#' ? comment : sample)) return *bad = line, false;
    start = end + 1;
  }
  return true;
}

TEST(StatusPage, ShowsLiveFiguresAndMetricsParseAsPrometheusText) {
  // The status page speaks HTTP over TCP, so the free port is looked for among stream sockets.
  uint16_t statusPort = FreePort(SOCK_STREAM);
  RunningServer server(1, statusPort);
  Player a("a");
  ASSERT_TRUE(a.Connect(server.WorkerPort(0)));
  const std::string hostile = "<b>\"quoted\" & \\back";  // a player's room name: escaped everywhere
  a.Do([&](NetworkClient& n) { n.CreateRoom(hostile, {}); });
  ASSERT_TRUE(TickUntil({&a.device}, [&] { return a.net.inRoom(); }));
  httplib::Client http("127.0.0.1", statusPort);
  std::string metrics;
  ASSERT_TRUE(TickUntil(
      {&a.device},
      [&] {
        // The request blocks this thread, but the server answers from its own; the player's device
        // is ticked between attempts.
        auto res = http.Get("/metrics");
        // A failed request leaves the text empty, which doesn't match, so the next round tries
        // again.
        metrics = res ? res->body : "";
        return metrics.find("brawlfield_rooms{worker=\"" + std::to_string(server.WorkerPort(0)) + "\"} 1") !=
               std::string::npos;
      },
      5.0))
      << metrics;
  std::string bad;
  EXPECT_TRUE(IsPrometheusText(metrics, &bad)) << bad;
  // Metrics escape only quotes and backslashes, so the angle brackets and the ampersand of the
  // name appear unchanged here.
  EXPECT_NE(metrics.find(R"(room="<b>\"quoted\" & \\back"} 1)"), std::string::npos) << metrics;
  for (const char* family :
       {"brawlfield_uptime_seconds", "brawlfield_connections", "brawlfield_deliveries_total",
        "brawlfield_bytes_in_total", "brawlfield_rate_dropped_total", "brawlfield_tick_seconds"})
    EXPECT_NE(metrics.find(std::string("# TYPE ") + family + " "), std::string::npos) << family;
  auto page = http.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  // The page needs the opposite treatment: markup characters become entities, while the backslash
  // stays as it is.
  EXPECT_NE(page->body.find("&lt;b&gt;&quot;quoted&quot; &amp; \\back"), std::string::npos);
  // The raw name must not appear anywhere in the page, even next to the escaped one.
  EXPECT_EQ(page->body.find(hostile), std::string::npos);
}

// A missing port falls back to 6379. Port 0, a port above 65535, an empty host, another scheme and
// trailing characters after the number are each refused.
TEST(RedisLink, AddressesOtherThanRedisUrlsAreRefused) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    int port;
  } cases[] = {{"redis://127.0.0.1:7000", true, "127.0.0.1", 7000},
               {"redis://cache", true, "cache", 6379},
               {"redis://h:0", false, "", 0},
               {"redis://h:70000", false, "", 0},
               {"redis://:7000", false, "", 0},
               {"http://h:7000", false, "", 0},
               {"redis://h:7x", false, "", 0}};
  for (const Case& c : cases) {
    std::string host;
    int port = 0;
    EXPECT_EQ(server::ParseRedisUrl(c.url, host, port), c.ok) << c.url;
    // Host and port are compared only for accepted addresses; the test demands nothing of them
    // after a refusal.
    if (c.ok) {
      EXPECT_EQ(host + ":" + std::to_string(port), std::string(c.host) + ":" + std::to_string(c.port));
    }
  }
}

// redis-server from the system, on a free loopback port, in a temporary folder, stopped at the end.
struct RedisProcess {
  // Stays at -1 until a process has been started, which tells the destructor whether there is one
  // to stop.
  pid_t pid = -1;
  uint16_t port = 0;
  std::filesystem::path dir;
  static std::string Find() {
    for (const char* p : {"/usr/bin/redis-server", "/usr/local/bin/redis-server"})
      if (access(p, X_OK) == 0) return p;
    // An empty path means not installed, which the test turns into a skip and not a failure.
    return "";
  }
  bool Start() {
    std::string exe = Find();
    if (exe.empty()) return false;
    // The process id in the name keeps test programs running side by side out of each other's
    // folder.
    dir = std::filesystem::temp_directory_path() / ("bf-redis-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    port = FreePort(SOCK_STREAM);
    // Persistence is switched off, and the server stays in the foreground so that pid is the
    // server itself and can be signalled and awaited.
    pid = Spawn({exe, "--port", std::to_string(port), "--bind", "127.0.0.1", "--dir", dir.string(), "--save",
                 "", "--appendonly", "no", "--daemonize", "no", "--loglevel", "warning", "--logfile",
                 (dir / "redis.log").string()});
    return pid > 0;
  }
  ~RedisProcess() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      WaitExit(pid, 5);
    }
    // The process has been stopped by now, so it no longer writes here. An empty dir means Start
    // never chose a folder, and nothing is removed.
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
};

// A started process may not be listening yet, so this tries to connect until one attempt is
// accepted or the time runs out.
bool WaitForTcp(uint16_t port, double seconds) {
  double end = Now() + seconds;
  while (Now() < end) {
    // Each attempt takes a new socket, because one whose connect failed can't portably be used
    // again.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    bool up = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    if (up) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Keys that live for 2 seconds let a killed server vanish from the lobby within the test's waits.
pid_t StartServer(uint16_t port, const std::string& redisUrl) {
  std::string exe = std::string(std::getenv("BF_BIN")) + "/brawlfield-server";
  return Spawn({exe, "--bind", "127.0.0.1", "--port", std::to_string(port), "--redis", redisUrl,
                "--redis-key-seconds", "2", "--max-connections", "16"});
}

// Connects, retrying while the process is still starting.
bool ConnectWhenUp(Player& p, uint16_t port) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    // Connect is issued afresh in each attempt, as a client refused by a port not yet open has
    // ended up Disconnected.
    p.Do([&](NetworkClient& n) { n.Connect(Loopback(port)); });
    if (TickUntil(
            {&p.device}, [&] { return p.net.isConnected() || p.net.state() == ClientState::Disconnected; },
            2.0) &&
        p.net.isConnected())
      return true;
  }
  return false;
}

TEST(SharedLobby, TwoServersShareOneRedisAndADeadOneDropsOut) {
  RedisProcess redis;
  if (RedisProcess::Find().empty()) GTEST_SKIP() << "redis-server is not installed";
  ASSERT_TRUE(redis.Start());
  std::string url = "redis://127.0.0.1:" + std::to_string(redis.port);
  uint16_t portA = FreeUdpPort(), portB = FreeUdpPort();
  // Redis must accept connections before the servers start, since they are given its address on
  // their command line.
  ASSERT_TRUE(WaitForTcp(redis.port, 5));
  pid_t serverA = StartServer(portA, url), serverB = StartServer(portB, url);
  Player a("a"), b("b"), c("c"), watcher("watcher");
  ASSERT_TRUE(ConnectWhenUp(a, portA));
  ASSERT_TRUE(ConnectWhenUp(b, portB));
  ASSERT_TRUE(ConnectWhenUp(c, portB));
  ASSERT_TRUE(ConnectWhenUp(watcher, portA));
  // All four devices are ticked in every wait below, so none of them falls silent while another is
  // being watched.
  std::vector<Device*> all{&a.device, &b.device, &c.device, &watcher.device};

  // Quick join on A finds nothing and opens a room there; B's lobby lists it and the join is
  // handed on to A, where both play.
  a.net.events.JoinRandomFailed.Subscribe(
      [&](NetFailure, std::string) { a.Do([](NetworkClient& n) { n.CreateRoom("", {}); }); });
  // Asked before c opens its room, so the quick join has nothing to find and takes the failure
  // path.
  a.Do([](NetworkClient& n) { n.JoinRandomRoom({}, 0); });
  c.Do([](NetworkClient& n) { n.CreateRoom("OnB", {}); });
  b.Do([](NetworkClient& n) { n.JoinLobby(); });
  watcher.Do([](NetworkClient& n) { n.JoinLobby(); });
  ASSERT_TRUE(TickUntil(
      all, [&] { return a.net.inRoom() && c.net.inRoom(); }, 10));
  // The test did not choose this name, so it is read from the joined room and then used to look
  // for that room from server B.
  std::string roomOnA = a.net.room()->name;
  ASSERT_TRUE(TickUntil(
      all, [&] { return Lists(b.net, roomOnA); }, 10));
  b.Do([&](NetworkClient& n) { n.JoinRoom(roomOnA); });
  ASSERT_TRUE(TickUntil(
      all, [&] { return b.net.inRoom() && a.enteredEvents == 1; }, 10));
  a.Do([](NetworkClient& n) { n.SetRoomProperties({{"round", NetValue(2)}}); });
  // Seeing the property set by a shows that b is really in the same room and not in one of equal
  // name on B.
  ASSERT_TRUE(TickUntil(all, [&] { return b.net.room()->customProperties.count("round") == 1; }));
  EXPECT_EQ(b.connectedEvents, 1);

  // B dies without a word: its room leaves A's lobby when its keys expire, A's room stays.
  ASSERT_TRUE(TickUntil(
      all, [&] { return Lists(watcher.net, "OnB") && Lists(watcher.net, roomOnA); }, 10));
  // SIGKILL can't be caught, so the server gets no chance to withdraw its room from Redis.
  kill(serverB, SIGKILL);
  WaitExit(serverB, 5);
  // Eight seconds leave ample room for keys of 2 seconds to expire and for the lobby to send the
  // change.
  EXPECT_TRUE(TickUntil(
      all, [&] { return !Lists(watcher.net, "OnB"); }, 8));
  EXPECT_TRUE(Lists(watcher.net, roomOnA));
  EXPECT_TRUE(b.net.inRoom());  // on A all along since the hand-over
  kill(serverA, SIGTERM);
  // A still serves its players here, and a clean stop has to give exit code 0.
  EXPECT_EQ(WaitExit(serverA, 5), 0);
}

}  // namespace
}  // namespace bf
