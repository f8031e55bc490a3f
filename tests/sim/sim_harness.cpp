/*
 * Runs one server and its devices on a single simulated clock, so a test decides when traffic
 * moves. Step advances the network, ticks the server, then the devices, then the onStep hooks;
 * RunUntil repeats it until a condition holds. The connect, create and join helpers send a request
 * under the device's scope through On, then step until the client's state shows the outcome.
 * AddDevice must come before Connect, since it stores the transport settings that Connect reads
 * back.
 */
#include "sim/sim_harness.h"

#include "platform/core/templates.h"
#include "platform/net/network_transform_sync.h"
#include "sim/sim_components.h"

namespace bf::sim {

SimHarness::SimHarness(server::ServerConfig config, uint64_t seed) : net(seed) {
  RegisterSimTemplates();
  if (!config.log) config.log = [](int, const std::string&) {};
  serverTransport = net.Listen(SERVER_ADDRESS);
  // Server time is the network clock plus 1000 s, so a device's local time differs from it even at
  // offset 0.
  server = std::make_unique<server::RoomServer>(*serverTransport, std::move(config),
                                                [this] { return net.now() + 1000.0; });
}

SimHarness::~SimHarness() {
  // Devices go first, then the server, then the transport: the server was built on a reference to
  // the transport and must not outlive it.
  devices.clear();
  server.reset();
  serverTransport.reset();
}

Device& SimHarness::AddDevice(const std::string& name, net::LinkSettings link, double clockOffset) {
  DeviceOptions o;
  o.name = name;
  // Seeds follow the order of adding, 1 for the first device and 2 for the second, so the same
  // order gives the same seeds.
  o.seed = devices.size() + 1;
  o.fixedFrameTime = FRAME;
  devices.push_back(std::make_unique<Device>(o));
  Device& d = *devices.back();
  On(d, [&] {
    d.GetOrAddSystem<NetworkClient>([this, clockOffset] { return net.now() + clockOffset; });
    ConnectSettings s;
    s.transportFactory = [this, link] { return net.Connect(SERVER_ADDRESS, link); };
    d.Get<ConnectSettings>() = s;
  });
  return d;
}

bool SimHarness::Connect(Device& d, const std::string& nick, const std::string& version) {
  ConnectSettings s = On(d, [&] { return d.Get<ConnectSettings>(); });
  s.appId = "brawlfield-test";
  s.appVersion = version;
  bool started = On(d, [&] {
    Network::SetNickName(nick);
    return Network::ConnectUsingSettings(s);
  });
  return started && RunUntil([&] { return ClientOf(d).isConnected(); });
}

std::unique_ptr<net::ClientTransport> SimHarness::RawClient(net::LinkSettings link) {
  return net.Connect(SERVER_ADDRESS, link);
}

void SimHarness::Step() {
  net.Advance(FRAME);
  server->Tick();
  for (auto& d : devices) d->Tick();
  for (auto& fn : onStep) fn();
}

void SimHarness::Run(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

bool SimHarness::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  // The last step may have met the condition, so it is tested once more.
  return done();
}

bool SimHarness::CreateRoom(Device& d, const std::string& name, RoomOptions options) {
  if (!On(d, [&] { return Network::CreateRoom(name, options); })) return false;
  return RunUntil([&] { return ClientOf(d).inRoom(); });
}

bool SimHarness::JoinRoom(Device& d, const std::string& name, const std::string& password) {
  if (!On(d, [&] { return Network::JoinRoom(name, password); })) return false;
  // Also stops when the client is back in ConnectedToMaster, so a refused join returns false
  // without using up the 600 frames.
  return RunUntil(
             [&] { return ClientOf(d).inRoom() || ClientOf(d).state() == ClientState::ConnectedToMaster; }) &&
         ClientOf(d).inRoom();
}

void RegisterSimTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  ObjectTemplates::Register("SimPlayer", [](GameObject& go) {
    go.AddComponent<NetworkView>();
    go.AddComponent<CallRecorder>();
    go.AddComponent<StreamedValue>();
  });
  ObjectTemplates::Register("SimCar", [](GameObject& go) {
    go.AddComponent<NetworkView>();
    go.AddComponent<NetworkTransformSync>();
    GameObject* turret = GameObject::Create("Turret", go.transform());
    turret->AddComponent<NetworkView>();
    turret->AddComponent<CallRecorder>();
  });
  // Calls from Awake on the root and on a child view.
  ObjectTemplates::Register("SimWaker", [](GameObject& go) {
    go.AddComponent<NetworkView>();
    go.AddComponent<CallRecorder>();
    go.AddComponent<WakeCaller>();
    GameObject* hand = GameObject::Create("Hand", go.transform());
    hand->AddComponent<NetworkView>();
    hand->AddComponent<CallRecorder>();
    hand->AddComponent<WakeCaller>();
  });
}

}  // namespace bf::sim
