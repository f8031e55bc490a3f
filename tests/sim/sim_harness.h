// One room server and several devices in one process over the in-memory network, stepped
// frame by frame on one clock. Each device has its own NetworkClient (and local clock offset).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/device.h"
#include "platform/net/network.h"
#include "platform/net/wire/memory_transport.h"
#include "server/room_server.h"

namespace bf::sim {

constexpr const char* SERVER_ADDRESS = "sim-server";
constexpr float FRAME = 1.0f / 60.0f;

class SimHarness {
 public:
  explicit SimHarness(server::ServerConfig config = {}, uint64_t seed = 7);
  ~SimHarness();

  net::MemoryNetwork net;
  std::unique_ptr<net::ServerTransport> serverTransport;
  std::unique_ptr<server::RoomServer> server;
  std::vector<std::unique_ptr<Device>> devices;

  // A device whose local clock runs `clockOffset` seconds from the network's.
  Device& AddDevice(const std::string& name, net::LinkSettings link = {}, double clockOffset = 0.0);
  // Connects a device with the application id and version and waits for the service.
  bool Connect(Device& d, const std::string& nick, const std::string& version = "v1");
  // A bare transport to the server, for tests that speak the wire protocol by hand.
  std::unique_ptr<net::ClientTransport> RawClient(net::LinkSettings link = {});

  // One frame: the clock moves, the server ticks, then every device ticks.
  void Step();
  void Run(int frames);
  // Steps until `done` holds; false after `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600);
  // Calls `fn` with `d` current.
  template <class Fn>
  auto On(Device& d, Fn fn) {
    Device::Scope scope(d);
    return fn();
  }
  NetworkClient& ClientOf(Device& d) { return *d.GetSystem<NetworkClient>(); }

  // Run at the end of every step (hand-driven wire clients poll here).
  std::vector<std::function<void()>> onStep;

  // Creates and joins a room on `d` and waits for it.
  bool CreateRoom(Device& d, const std::string& name, RoomOptions options = {});
  bool JoinRoom(Device& d, const std::string& name, const std::string& password = "");
};

// Registers the test templates once: "SimPlayer" (a view, a recorder of calls and a stream
// observer) and "SimCar" (a view with a transform sync, and a child view).
void RegisterSimTemplates();

}  // namespace bf::sim
