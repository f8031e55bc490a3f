// Real sockets on 127.0.0.1: the embedded server with two devices, and the server executable
// with its command line and clean stop on SIGTERM.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "embedded/embedded_server_host.h"
#include "platform/core/device.h"
#include "platform/core/templates.h"
#include "platform/net/network.h"
#include "server/server_runner.h"

// Plays the network client against real servers on loopback, first ones living in the test
// process, then the server program run as a child. Calls on Network are made inside a
// Device::Scope that picks the device they act for, and TickUntil then advances the devices until
// the expected state shows. FreeUdpPort supplies ports, while Spawn and WaitExit start the child
// and bound its life. The shared port and the server factory are set on Network itself and not on
// a device, so the test that changes them also stops the server and resets the port.
extern char** environ;

namespace bf {
namespace {

// The steady clock keeps a change of the system's wall time from shortening or stretching a wait.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Ticks the devices in real time until `done` or `seconds` pass.
bool TickUntil(std::vector<Device*> devices, const std::function<bool()>& done, double seconds = 5.0) {
  double end = Now() + seconds;
  while (Now() < end) {
    // Every device advances before the condition is read, so an exchange between two of them moves
    // on both sides in each round.
    for (Device* d : devices) d->Tick();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The last sleep may run past the deadline, so the condition gets one more look before the wait
  // counts as failed.
  return done();
}

ConnectSettings Loopback(uint16_t port) {
  ConnectSettings s;
  s.appId = "brawlfield-test";
  s.appVersion = "v1";
  s.serverAddress = "127.0.0.1:" + std::to_string(port);
  return s;
}

TEST(EnetLoopback, EmbeddedServerCarriesRoomsCallsAndTime) {
  ObjectTemplates::Register("LoopbackPlayer", [](GameObject& go) { go.AddComponent<NetworkView>(); });
  // Declared before the devices and so destroyed after them: the server is still there while the
  // clients shut down.
  server::EmbeddedServer embedded;
  std::string error;
  server::ServerConfig quiet;
  quiet.log = [](int, const std::string&) {};
  // Port 0 leaves the choice to the system; the clients read the real one from embedded.port().
  ASSERT_TRUE(embedded.Start(0, &error, quiet)) << error;
  Device a(DeviceOptions{"a"}), b(DeviceOptions{"b"});
  auto client = [](Device& d) -> NetworkClient& { return d.GetOrAddSystem<NetworkClient>(); };
  {
    Device::Scope s(a);
    ASSERT_TRUE(Network::ConnectUsingSettings(Loopback(embedded.port())));
  }
  {
    Device::Scope s(b);
    ASSERT_TRUE(Network::ConnectUsingSettings(Loopback(embedded.port())));
  }
  ASSERT_TRUE(TickUntil({&a, &b}, [&] { return client(a).isConnected() && client(b).isConnected(); }));
  {
    Device::Scope s(a);
    Network::CreateRoom("Loop", {});
  }
  ASSERT_TRUE(TickUntil({&a, &b}, [&] { return client(a).inRoom(); }));
  {
    Device::Scope s(b);
    Network::JoinRoom("Loop");
  }
  ASSERT_TRUE(TickUntil({&a, &b}, [&] { return client(b).inRoom(); }));
  GameObject* go = nullptr;
  {
    Device::Scope s(a);
    go = Network::Instantiate("LoopbackPlayer", {}, Quaternion::identity());
  }
  int id = go->GetComponent<NetworkView>()->viewID();
  // The view exists on b only once the spawn has travelled through the server, so FindView gives
  // null until then.
  ASSERT_TRUE(TickUntil({&a, &b}, [&] { return client(b).FindView(id) != nullptr; }));
  std::vector<double> got;
  // The handler has to be in place before a sends, or the call could arrive with nothing to
  // receive it.
  client(b).FindView(id)->RegisterRPC("Hello", nullptr, [&](double sentAt) { got.push_back(sentAt); });
  {
    Device::Scope s(a);
    // The argument is a's own reading of network time, kept so that it can be compared with b's
    // clock at the end.
    go->GetComponent<NetworkView>()->RPC("Hello", RpcTarget::Others, Network::time());
  }
  ASSERT_TRUE(TickUntil({&a, &b}, [&] { return !got.empty(); }));
  // Let the clocks settle, then compare them.
  TickUntil(
      {&a, &b}, [] { return false; }, 1.2);
  // Both clocks are read back to back with no tick between, so the 5 ms tolerance measures their
  // disagreement and not elapsed time.
  double ta = client(a).ServerTime(), tb = client(b).ServerTime();
  EXPECT_NEAR(ta, tb, 0.005);
  // On a shared clock, b's present time can't lie before the moment a sent the call.
  EXPECT_GE(tb, got[0]);
}

// Binding with port 0 makes the system pick a free port, getsockname reads which one, and closing
// the socket releases it for the caller. Nothing reserves it afterwards, so it should be used
// soon.
uint16_t FreeUdpPort() {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  // getsockname reads this as the room available in addr, so it must be set before the call.
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// Two copies of the game on one machine: the first hosts on the shared port, the second finds
// it taken and plays there instead of starting a server of its own.
TEST(EnetLoopback, CopiesOnOneMachineMeetOnTheSharedPort) {
  const uint16_t shared = FreeUdpPort();
  Network::ShareEmbeddedServerOn(shared);
  Network::SetEmbeddedServerFactory({});
  EXPECT_EQ(Network::EmbeddedServerPort(), 0);  // a program that links no service hosts none
  app::InstallEmbeddedServer();
  EXPECT_EQ(Network::EmbeddedServerPort(), shared);  // free: this process hosts on it
  // Asking again must give the same port: the server already running is reused, not started anew.
  EXPECT_EQ(Network::EmbeddedServerPort(), shared);
  // Gives the port back, otherwise firstCopy could not bind it below.
  Network::StopEmbeddedServer();

  // Started directly and not through Network, so that to Network this server looks like another
  // program holding the port.
  server::EmbeddedServer firstCopy;
  server::ServerConfig quiet;
  quiet.log = [](int, const std::string&) {};
  ASSERT_TRUE(firstCopy.Start(shared, nullptr, quiet));
  Device second(DeviceOptions{"second"});
  {
    Device::Scope s(second);
    ConnectSettings embedded = Loopback(0);
    // Loopback is used here for its app id and version; with the address cleared, the connect call
    // has to find the server by itself.
    embedded.serverAddress.clear();
    ASSERT_TRUE(Network::ConnectUsingSettings(embedded));
  }
  auto& client = second.GetOrAddSystem<NetworkClient>();
  EXPECT_TRUE(TickUntil({&second}, [&] { return client.isConnected(); }));
  // The count is read from firstCopy, which proves the client reached that server and not one of
  // its own.
  EXPECT_EQ(firstCopy.stats().connections, 1u);
  {
    Device::Scope s(second);
    Network::Disconnect();
  }
  Network::StopEmbeddedServer();
  Network::ShareEmbeddedServerOn(0);
}

// The pointers in argv refer to the strings in args, which stay alive for the whole call. The list
// needs the program first, as a path, because posix_spawn does not search PATH.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int WaitExit(pid_t pid, double seconds) {
  double end = Now() + seconds;
  while (Now() < end) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, so only a match with pid means
    // that status was filled in.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  // Collects the killed child so that it doesn't remain as a zombie.
  waitpid(pid, nullptr, 0);
  return -2;
}

TEST(ServerExecutable, ServesOnLoopbackAndStopsCleanlyOnSigterm) {
  const char* bin = std::getenv("BF_BIN");
  ASSERT_NE(bin, nullptr);
  std::string exe = std::string(bin) + "/brawlfield-server";
  EXPECT_EQ(WaitExit(Spawn({exe, "--version"}), 5), 0);
  EXPECT_EQ(WaitExit(Spawn({exe, "--help"}), 5), 0);
  EXPECT_NE(WaitExit(Spawn({exe, "--no-such-flag"}), 5), 0);

  uint16_t port = FreeUdpPort();
  pid_t pid = Spawn(
      {exe, "--bind", "127.0.0.1", "--port", std::to_string(port), "--max-rooms", "4", "--max-players", "8"});
  ASSERT_GT(pid, 0);
  Device d(DeviceOptions{"client"});
  NetworkClient& c = d.GetOrAddSystem<NetworkClient>();
  net::DisconnectReason reason{};
  c.events.Disconnected.Subscribe([&](net::DisconnectReason r) { reason = r; });
  bool connected = false;
  for (int attempt = 0; attempt < 20 && !connected; ++attempt) {  // the process may still be starting
    Device::Scope s(d);
    c.Connect(Loopback(port));
    // A refused attempt ends the wait at once through the Disconnected state, and the second
    // isConnected check tells success from refusal. Twenty attempts of 2 seconds bound the whole
    // loop to about 40 seconds.
    connected = TickUntil(
                    {&d}, [&] { return c.isConnected() || c.state() == ClientState::Disconnected; }, 2.0) &&
                c.isConnected();
  }
  ASSERT_TRUE(connected);
  {
    Device::Scope s(d);
    RoomOptions big;
    // Asks for 50 places on a server started with --max-players 8; the room is created all the
    // same, but reports 8.
    big.maxPlayers = 50;
    c.CreateRoom("Capped", big);
  }
  ASSERT_TRUE(TickUntil({&d}, [&] { return c.inRoom(); }));
  EXPECT_EQ(c.room()->maxPlayers, 8);
  kill(pid, SIGTERM);
  // The client must go on ticking after the signal to receive the server's farewell, which carries
  // the reason checked below.
  EXPECT_TRUE(TickUntil(
      {&d}, [&] { return c.state() == ClientState::Disconnected; }, 5.0));
  EXPECT_EQ(reason, net::DisconnectReason::ServerShutdown);
  EXPECT_EQ(WaitExit(pid, 5), 0);
}

}  // namespace
}  // namespace bf
