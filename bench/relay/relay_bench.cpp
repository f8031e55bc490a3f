// Relay load on loopback: starts brawlfield-server (next to this binary, or --server PATH) and
// drives R rooms x P players over real sockets from G generator threads pinned away from the
// server's cores, each player streaming at 20 Hz and sending remote calls. Prints delivered
// messages per second and the share of those sent, server CPU per delivered message, wire
// bytes per stream update, p50/p99 added latency (send to delivery, one way), server memory per
// player, and the generator's own CPU and lateness; a run where the generator was the limit
// prints no figures.
//   bench_relay [--rooms R] [--players P] [--seconds S] [--rpc-rate N] [--tick-rate T]
//               [--threads N] [--send-rate HZ] [--gen-threads G] [--server PATH] [--no-pin 1]
#include <enet/enet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/wire/transport.h"
#include "platform/net/wire/wire_messages.h"

extern char** environ;

using namespace bf::net;

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Options {
  int rooms = 100, players = 10, threads = 1, genThreads = 0;
  double seconds = 5, rpcRate = 3, streamRate = 20, tickRate = 250, sendRate = -1;
  uint16_t port = 0;
  std::string server;
  bool pin = true;
  int nice = -20;  // of the server and the generator threads (needs root; else left as is)
};

struct Counters {
  std::atomic<uint64_t> streamsIn{0}, rpcsIn{0}, streamPackets{0}, streamBytes{0}, streamValueBytes{0};
  std::atomic<uint64_t> streamsSent{0}, rpcsSent{0};
  std::atomic<int> inRoom{0}, failed{0};
};

// The generator's own limits: a thread this busy, or sends this late, mean it measured itself.
constexpr double GENERATOR_BUSY_LIMIT = 0.85;
constexpr uint64_t STREAM_UPDATES_PER_DATAGRAM_GUESS = 4;
constexpr double GENERATOR_LATE_LIMIT_MS = 25.0;  // half a stream period
constexpr size_t STREAM_VALUES = 28;              // a character's sample: 7 floats

struct Player {
  ENetPeer* peer = nullptr;
  int room = 0, index = 0, actor = 0;
  enum { Connecting, Welcomed, Joining, InRoom } state = Connecting;
  double nextStream = 0, nextRpc = 0, retryAt = 0;
};

class ClientThread {
 public:
  ClientThread(const Options& o, Counters& c, std::atomic<bool>& go, std::atomic<bool>& stop)
      : o_(o), c_(c), go_(go), stop_(stop) {}
  std::vector<Player> players;
  std::vector<float> latencies;  // milliseconds
  std::vector<float> lateness;   // how late the generator sent, milliseconds
  std::atomic<double> cpuAtGo{0}, cpuAtStop{0};
  int cpu = -1;                   // pinned to this core, -1: anywhere
  std::atomic<uint16_t> port{0};  // of this thread's socket

  static double ThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
  }

  void Run(uint16_t basePort, int ports) {
    // A shared machine's other work must not starve the generator: it would measure itself.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), o_.nice);
    if (cpu >= 0) {
      cpu_set_t set;
      CPU_ZERO(&set);
      CPU_SET(cpu, &set);
      pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    }
    host_ = enet_host_create(nullptr, players.size(), 2, 0, 0);
    int buffer = 8 << 20;  // what arrives while this thread is descheduled waits, not drops
    if (setsockopt(host_->socket, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer) != 0)
      setsockopt(host_->socket, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port = bound.port;
    for (size_t i = 0; i < players.size(); ++i) {
      ENetAddress addr{};
      enet_address_set_host_ip(&addr, "127.0.0.1");
      addr.port = static_cast<enet_uint16>(basePort + ((players[i].room + players[i].index) % ports));
      players[i].peer = enet_host_connect(host_, &addr, 2, 0);
      players[i].peer->data = &players[i];
    }
    bool wasGoing = false;
    while (!stop_) {
      if (go_ != wasGoing) {
        wasGoing = go_;
        (wasGoing ? cpuAtGo : cpuAtStop) = ThreadCpu();
      }
      ENetEvent ev;
      int events = 0;
      while (enet_host_service(host_, &ev, 0) > 0) {
        ++events;
        Handle(ev);
      }
      double now = Now();
      for (Player& p : players) Drive(p, now);
      enet_host_flush(host_);
      if (events == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (wasGoing) cpuAtStop = ThreadCpu();
    for (Player& p : players) enet_peer_disconnect_now(p.peer, 1);
    enet_host_flush(host_);
    enet_host_destroy(host_);
  }

 private:
  void Send(Player& p, Channel ch, const Bytes& b) {
    ENetPacket* pk =
        enet_packet_create(b.data(), b.size(), ch == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    enet_peer_send(p.peer, static_cast<enet_uint8>(ch), pk);
  }
  template <class M>
  void SendMsg(Player& p, const M& m) {
    Bytes b;
    AppendMessage(b, m);
    Send(p, Channel::Reliable, b);
  }
  std::string RoomName(const Player& p) { return "bench-" + std::to_string(p.room); }

  void Drive(Player& p, double now) {
    if (p.state == Player::Welcomed && now >= p.retryAt) {
      if (p.index == 0) {
        CreateRoomMsg m;
        m.name = RoomName(p);
        m.maxPlayers = static_cast<uint8_t>(o_.players);
        SendMsg(p, m);
      } else {
        SendMsg(p, JoinRoomMsg{RoomName(p), ""});
      }
      p.state = Player::Joining;
    }
    if (p.state != Player::InRoom || !go_) return;
    if (p.nextStream == 0) {  // players start at random phases, as real ones do
      p.nextStream = now + (rand_r(&seed_) % 1000) / 1000.0 / o_.streamRate;
      p.nextRpc = now + (rand_r(&seed_) % 1000) / 1000.0 / std::max(o_.rpcRate, 0.1);
    }
    if (now >= p.nextStream) {
      Late(now - p.nextStream);
      p.nextStream = std::max(p.nextStream + 1.0 / o_.streamRate, now - 0.1);
      c_.streamsSent++;
      uint8_t values[STREAM_VALUES] = {};
      std::memcpy(values, &now, sizeof now);
      Bytes b;
      AppendStreamUp(b, p.actor * VIEW_ID_BLOCK + 1, values);
      Send(p, Channel::Stream, b);
    }
    if (o_.rpcRate > 0 && now >= p.nextRpc) {
      p.nextRpc = std::max(p.nextRpc + 1.0 / o_.rpcRate, now - 0.5);
      c_.rpcsSent++;
      RpcMsg m;
      m.viewId = p.actor * VIEW_ID_BLOCK + 1;
      m.method = "BenchR";
      m.target = RpcTarget::Others;
      WireWriter w(m.args);
      w.Values({NetValue(now)});
      SendMsg(p, m);
    }
  }

  void Late(double seconds) {
    if (lateness.size() < 2'000'000) lateness.push_back(static_cast<float>(seconds * 1000.0));
  }

  void Latency(double sentAt) {
    double ms = (Now() - sentAt) * 1000.0;
    if (go_ && latencies.size() < 2'000'000) latencies.push_back(static_cast<float>(ms));
  }

  void Handle(ENetEvent& ev) {
    auto* p = static_cast<Player*>(ev.peer->data);
    if (!p) {  // a connection left behind by a hand-over
      if (ev.packet) enet_packet_destroy(ev.packet);
      return;
    }
    if (ev.type == ENET_EVENT_TYPE_CONNECT) {
      enet_peer_throttle_configure(ev.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
      HelloMsg h{.appId = "bench", .appVersion = "v1", .nickname = "p" + std::to_string(p->index)};
      SendMsg(*p, h);
    } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
      c_.failed++;
    } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
      std::span<const uint8_t> data(ev.packet->data, ev.packet->dataLength);
      if (ev.channelID == 1)
        OnStream(data);
      else
        ForEachMessage(data, [&](MsgType t, std::span<const uint8_t> pl) { OnMessage(*p, t, pl); });
      enet_packet_destroy(ev.packet);
    }
  }

  void OnStream(std::span<const uint8_t> data) {
    double ts = 0;
    uint64_t n = 0, values = 0;
    ForEachStreamDown(data, ts, [&](const StreamEntry& e) {
      ++n;
      values += e.data.size();
      double sentAt = 0;
      if (e.data.size() >= sizeof sentAt) std::memcpy(&sentAt, e.data.data(), sizeof sentAt);
      Latency(sentAt);
    });
    if (!go_) return;
    c_.streamsIn += n;
    c_.streamPackets++;
    c_.streamBytes += data.size();
    c_.streamValueBytes += values;
  }

  void OnMessage(Player& p, MsgType t, std::span<const uint8_t> pl) {
    switch (t) {
      case MsgType::Welcome:
        p.state = Player::Welcomed;
        return;
      case MsgType::JoinedRoom: {
        JoinedRoomMsg j;
        if (!DecodeMessage(pl, j)) return;
        p.actor = j.actor;
        p.state = Player::InRoom;
        InstantiateMsg m;
        m.templateName = "BenchPlayer";
        m.viewIds = {p.actor * VIEW_ID_BLOCK + 1};
        SendMsg(p, m);
        c_.inRoom++;
        return;
      }
      case MsgType::HandOver: {  // the room is on another worker: connect there and ask again
        HandOverMsg m;
        if (!DecodeMessage(pl, m)) return;
        ENetAddress addr = p.peer->address;
        addr.port = m.port;
        p.peer->data = nullptr;
        enet_peer_disconnect_now(p.peer, 1);
        p.peer = enet_host_connect(host_, &addr, 2, 0);
        p.peer->data = &p;
        p.state = Player::Connecting;
        return;
      }
      case MsgType::OpFailed:  // the room is not there yet: try again shortly
        p.state = Player::Welcomed;
        p.retryAt = Now() + 0.05;
        return;
      case MsgType::RpcRelay: {
        RpcRelayMsg m;
        if (!DecodeMessage(pl, m)) return;
        WireReader r(m.args);
        NetArray args = r.Values();
        if (!args.empty()) Latency(args[0].AsDouble());
        if (go_) c_.rpcsIn++;
        return;
      }
      default:
        return;
    }
  }

  const Options& o_;
  Counters& c_;
  std::atomic<bool>& go_;
  std::atomic<bool>& stop_;
  ENetHost* host_ = nullptr;
  unsigned seed_ = 12345;
};

struct CpuTimes {
  double user = 0, kernel = 0;
  double total() const { return user + kernel; }
};

// utime and stime of a process, seconds.
CpuTimes ProcessCpu(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  size_t close = s.rfind(')');
  if (close == std::string::npos) return {};
  std::vector<std::string> fields;
  size_t pos = close + 2;
  while (pos < s.size()) {
    size_t sp = s.find(' ', pos);
    fields.push_back(s.substr(pos, sp - pos));
    if (sp == std::string::npos) break;
    pos = sp + 1;
  }
  if (fields.size() < 13) return {};
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  return {std::stod(fields[11]) / tick, std::stod(fields[12]) / tick};
}

// The server's /metrics text from its status port ("" when it does not answer).
std::string FetchMetrics(uint16_t port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return "";
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string text;
  timeval limit{2, 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
    const char request[] = "GET /metrics HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    if (send(s, request, sizeof request - 1, 0) > 0) {
      char buffer[16384];
      for (ssize_t n; (n = recv(s, buffer, sizeof buffer, 0)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    }
  }
  close(s);
  return text;
}

// The sum of a metric's samples in /metrics text (every worker's), 0 when absent.
double MetricSum(const std::string& text, const std::string& name) {
  double sum = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name, 0) == 0 && line.size() > name.size() &&
        (line[name.size()] == ' ' || line[name.size()] == '{'))
      sum += std::atof(line.c_str() + line.rfind(' ') + 1);
  return sum;
}

// Datagrams the server's sockets sent and read between two looks at its metrics.
struct DatagramCount {
  double in = 0, out = 0;
  double total() const { return in + out; }
};
DatagramCount Datagrams(const std::string& before, const std::string& after) {
  auto delta = [&](const char* name) { return MetricSum(after, name) - MetricSum(before, name); };
  return {delta("brawlfield_datagrams_in_total"), delta("brawlfield_datagrams_out_total")};
}

// Datagrams the kernel dropped for a full receive buffer, over the sockets bound to `ports`.
uint64_t UdpDrops(const std::set<uint16_t>& ports) {
  std::ifstream f("/proc/net/udp");
  std::string line;
  std::getline(f, line);  // the heading
  uint64_t drops = 0;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    std::string slot, local, field, last;
    in >> slot >> local;
    auto port = static_cast<uint16_t>(std::stoul(local.substr(local.find(':') + 1), nullptr, 16));
    while (in >> field) last = field;
    if (ports.count(port)) drops += std::stoull(last);
  }
  return drops;
}

double RssKiB(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
  return 0;
}

// A port block picked at random; the server exits at once if it is taken.
uint16_t RandomPortBlock() {
  static const bool seeded = (srand(static_cast<unsigned>(getpid())), true);
  (void)seeded;
  return static_cast<uint16_t>(40000 + (rand() % 2000) * 8);
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], text = argv[i + 1];
    double v = std::atof(text.c_str());
    if (k == "--rooms")
      o.rooms = static_cast<int>(v);
    else if (k == "--players")
      o.players = static_cast<int>(v);
    else if (k == "--seconds")
      o.seconds = v;
    else if (k == "--rpc-rate")
      o.rpcRate = v;
    else if (k == "--tick-rate")
      o.tickRate = v;
    else if (k == "--send-rate")
      o.sendRate = v;
    else if (k == "--threads")
      o.threads = static_cast<int>(v);
    else if (k == "--gen-threads")
      o.genThreads = static_cast<int>(v);
    else if (k == "--port")
      o.port = static_cast<uint16_t>(v);
    else if (k == "--server")
      o.server = text;
    else if (k == "--no-pin")
      o.pin = v == 0;
    else if (k == "--nice")
      o.nice = static_cast<int>(v);
    else {
      std::fprintf(stderr, "unknown option %s\n", k.c_str());
      return false;
    }
  }
  o.rooms = std::clamp(o.rooms, 1, 5000);
  o.players = std::clamp(o.players, 2, 64);
  o.seconds = std::clamp(o.seconds, 1.0, 60.0);
  o.threads = std::clamp(o.threads, 1, 16);
  return true;
}

// The server's figures are read from its status page, on a port away from its UDP block.
uint16_t StatusPort(const Options& o) { return static_cast<uint16_t>(o.port + 1000); }

// Options every server since the connection gate understands; newer ones only when asked for.
std::vector<std::string> ServerArgs(const Options& o, int total, int ports) {
  std::vector<std::string> args = {
      "--bind", "127.0.0.1", "--port", std::to_string(o.port), "--max-rooms", std::to_string(o.rooms + 10),
      "--max-players", std::to_string(o.players), "--max-connections", std::to_string(total + 100),
      "--tick-rate", std::to_string(o.tickRate),
      // every player comes from one address
      "--connects-per-second", "0", "--status-port", std::to_string(StatusPort(o))};
  args.insert(args.end(), {"--ports", std::to_string(ports)});
  if (o.threads > 1) args.insert(args.end(), {"--threads", std::to_string(o.threads)});
  if (o.sendRate >= 0) args.insert(args.end(), {"--send-rate", std::to_string(o.sendRate)});
  return args;
}

pid_t StartServer(const std::string& exe, const std::vector<std::string>& options) {
  std::vector<std::string> args = {exe};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> cargs;
  for (auto& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);  // one log line per connection
  pid_t server = 0;
  if (posix_spawn(&server, exe.c_str(), &fa, nullptr, cargs.data(), environ) != 0) return 0;
  return server;
}

// The server gets the first `serverCores` cores, the generator threads the others.
void PinServer(pid_t server, int serverCores) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int i = 0; i < serverCores; ++i) CPU_SET(i, &set);
  // Every thread of the process: the workers start after the spawn, so they inherit it.
  sched_setaffinity(server, sizeof set, &set);
}

// Every thread of the process (the workers are running by now).
bool Renice(pid_t pid, int nice) {
  bool all = true;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
    all &=
        setpriority(PRIO_PROCESS, static_cast<id_t>(std::stoi(task.path().filename().string())), nice) == 0;
  return all;
}

// With the scheduler's session groups, a thread's nice counts only inside its group: the
// bench's group (the server's too, it is spawned into it) gets the same weight.
bool ReniceAutogroup(int nice) {
  std::ofstream f("/proc/self/autogroup");
  if (!f) return true;  // no session groups here
  f << nice;
  f.flush();
  return static_cast<bool>(f);
}

float Percentile(std::vector<float>& v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * (v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) return 2;
  int total = o.rooms * o.players;
  // Ports of the server, or of each worker: a worker's share with room for the hand-overs.
  int ports = o.threads > 1 ? (total * 3 / 2 / o.threads + 3999) / 4000 : (total + 3999) / 4000;
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  int serverCores = o.threads;
  if (o.genThreads <= 0) o.genThreads = std::clamp(total / 400, 2, std::max(2, cores - serverCores));

  std::string exe = o.server;
  if (exe.empty())
    exe = std::string(argv[0]).substr(0, std::string(argv[0]).rfind('/') + 1) + "brawlfield-server";
  const bool pickPorts = o.port == 0;
  pid_t server = 0;
  // A server whose ports another program holds exits at once: another block, a few times.
  for (int attempt = 0; attempt < 5 && server == 0; ++attempt) {
    if (pickPorts) o.port = RandomPortBlock();
    server = StartServer(exe, ServerArgs(o, total, ports));
    if (server == 0) {
      std::fprintf(stderr, "cannot start %s\n", exe.c_str());
      return 1;
    }
    if (o.pin && cores > serverCores + 1) PinServer(server, serverCores);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    if (waitpid(server, &status, WNOHANG) == server) {
      std::fprintf(stderr, "the server stopped at once (ports from %u taken?)\n", unsigned(o.port));
      server = 0;
      if (!pickPorts) return 1;
    }
  }
  if (server == 0) return 1;
  bool pinned = o.pin && cores > serverCores + 1;

  bool prioritized = Renice(server, o.nice) && ReniceAutogroup(o.nice);
  double rssIdle = RssKiB(server);
  enet_initialize();

  Counters counters;
  std::atomic<bool> go{false}, stop{false};
  std::vector<std::unique_ptr<ClientThread>> clients;
  for (int t = 0; t < o.genThreads; ++t) {
    clients.push_back(std::make_unique<ClientThread>(o, counters, go, stop));
    if (pinned) clients.back()->cpu = serverCores + t % (cores - serverCores);
  }
  for (int i = 0; i < total; ++i) {
    Player p;
    p.room = i / o.players;
    p.index = i % o.players;
    clients[i % o.genThreads]->players.push_back(p);
  }
  // With workers, players knock at any of them, as behind a balancer; each hands them on to the
  // worker holding their room.
  int connectPorts = o.threads * ports;
  std::vector<std::thread> threads;
  for (auto& c : clients) threads.emplace_back([&c, &o, connectPorts] { c->Run(o.port, connectPorts); });

  double setupEnd = Now() + 60;
  while (counters.inRoom < total && Now() < setupEnd)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  int joined = counters.inRoom;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  double rssFull = RssKiB(server);
  std::set<uint16_t> serverPorts, generatorPorts;
  for (int i = 0; i < ports * o.threads; ++i) serverPorts.insert(static_cast<uint16_t>(o.port + i));
  for (auto& c : clients) generatorPorts.insert(c->port);
  uint64_t serverDrops0 = UdpDrops(serverPorts), generatorDrops0 = UdpDrops(generatorPorts);
  const std::string metrics0 = FetchMetrics(StatusPort(o));
  CpuTimes cpu0 = ProcessCpu(server);
  double t0 = Now();
  go = true;
  std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
  go = false;
  CpuTimes cpu1 = ProcessCpu(server);
  double t1 = Now();
  const std::string metrics = FetchMetrics(StatusPort(o));
  const DatagramCount datagrams = Datagrams(metrics0, metrics);
  const double shed = MetricSum(metrics, "brawlfield_stream_updates_shed_total") -
                      MetricSum(metrics0, "brawlfield_stream_updates_shed_total");
  uint64_t serverDrops = UdpDrops(serverPorts) - serverDrops0;
  uint64_t generatorDrops = UdpDrops(generatorPorts) - generatorDrops0;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the threads note their CPU
  stop = true;
  for (auto& t : threads) t.join();
  kill(server, SIGTERM);
  int status = 0;
  waitpid(server, &status, 0);
  if (prioritized) ReniceAutogroup(0);  // the group outlives the bench: it must not stay ahead

  std::vector<float> lat, late;
  double genCpu = 0, busiest = 0;
  for (auto& c : clients) {
    lat.insert(lat.end(), c->latencies.begin(), c->latencies.end());
    late.insert(late.end(), c->lateness.begin(), c->lateness.end());
    double used = c->cpuAtStop - c->cpuAtGo;
    genCpu += used;
    busiest = std::max(busiest, used);
  }
  double secs = t1 - t0;
  double lateP99 = Percentile(late, 0.99);
  busiest /= secs;
  std::printf(
      "relay: %d rooms x %d players (%d joined, %d dropped), %.1f s, server %.0f ticks/s, %d thread%s%s%s\n",
      o.rooms, o.players, joined, counters.failed.load(), secs, o.tickRate, o.threads,
      o.threads > 1 ? "s" : "", pinned ? ", pinned" : "", prioritized ? ", niced" : "");
  uint64_t delivered = counters.streamsIn + counters.rpcsIn;
  uint64_t expected = (counters.streamsSent + counters.rpcsSent) * static_cast<uint64_t>(o.players - 1);
  std::printf(
      "  generator                 %d threads, %.0f %% of one core (busiest thread %.0f %%), sends late p99 "
      "%.2f ms, %llu datagrams dropped by its sockets\n",
      o.genThreads, 100.0 * genCpu / secs, 100.0 * busiest, lateP99,
      static_cast<unsigned long long>(generatorDrops));
  std::printf("  server sockets dropped    %12llu datagrams\n", static_cast<unsigned long long>(serverDrops));
  // More than about 0.1 % of what the server sent lost in the generator's own sockets.
  bool generatorDropped = generatorDrops > expected / 1000 / STREAM_UPDATES_PER_DATAGRAM_GUESS;
  if (busiest > GENERATOR_BUSY_LIMIT || lateP99 > GENERATOR_LATE_LIMIT_MS || generatorDropped ||
      joined < total) {
    std::printf("  no figures: %s\n", joined < total ? "not every player got into its room"
                                      : generatorDropped
                                          ? "the generator's sockets dropped what the server sent"
                                          : "the generator was the limit (use more --gen-threads)");
    return 3;
  }
  double perUpdate = counters.streamsIn ? double(counters.streamBytes) / counters.streamsIn : 0;
  double framing =
      counters.streamsIn ? double(counters.streamBytes - counters.streamValueBytes) / counters.streamsIn : 0;
  std::printf("  delivered messages/s      %12.0f  (streams %.0f/s, calls %.0f/s; %.2f %% of those sent)\n",
              delivered / secs, counters.streamsIn / secs, counters.rpcsIn / secs,
              expected ? 100.0 * double(delivered) / double(expected) : 0.0);
  const double cpu = cpu1.total() - cpu0.total(), kernel = cpu1.kernel - cpu0.kernel;
  std::printf("  server CPU                %12.1f %% of one core (%.0f %% of it in the kernel)\n",
              100.0 * cpu / secs, cpu > 0 ? 100.0 * kernel / cpu : 0.0);
  std::printf("  server CPU per delivery   %12.3f us\n", delivered ? 1e6 * cpu / delivered : 0.0);
  if (datagrams.total() > 0)
    std::printf(
        "  server datagrams          %12.0f /s (in %.0f, out %.0f; %.2f deliveries each; kernel %.2f us "
        "each)\n",
        datagrams.total() / secs, datagrams.in / secs, datagrams.out / secs, delivered / datagrams.total(),
        1e6 * kernel / datagrams.total());
  if (metrics.find("brawlfield_send_rate") != std::string::npos)  // servers that shed load
    std::printf(
        "  load shedding             %12.0f stream updates shed (%.2f %%); sends to each player at the end "
        "%.1f/s\n",
        shed, counters.streamsIn ? 100.0 * shed / double(shed + counters.streamsIn) : 0.0,
        MetricSum(metrics, "brawlfield_send_rate") / std::max(1, o.threads));
  std::printf(
      "  wire bytes per update     %12.2f  (%zu value bytes + %.2f framing incl. packet header;"
      " %.2f updates per packet)\n",
      perUpdate, STREAM_VALUES, framing,
      counters.streamPackets ? double(counters.streamsIn) / counters.streamPackets : 0.0);
  std::printf("  added latency p50 / p99   %9.2f / %.2f ms\n", Percentile(lat, 0.5), Percentile(lat, 0.99));
  std::printf("  server memory per player  %12.1f KiB (RSS %.0f -> %.0f KiB)\n",
              joined ? (rssFull - rssIdle) / joined : 0.0, rssIdle, rssFull);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
