/*
 * Finds or makes the network client of the current device, and keeps one embedded server for the
 * whole process behind a mutex. Port, factory and clock are only stored by their setters; they are
 * read when a client or server is next made, so they have to be set before that.
 */
#include "platform/net/network.h"

#include <memory>
#include <mutex>
#include <utility>

#include "platform/core/device.h"
#include "platform/core/log.h"

namespace bf {

namespace {
struct EmbeddedState {
  std::mutex mutex;
  std::unique_ptr<IEmbeddedServer> server;
  EmbeddedServerFactory factory;
  LocalClock clock;
  uint16_t sharedPort = 0;
};

EmbeddedState& Embedded() {
  static EmbeddedState s;
  return s;
}
}  // namespace

NetworkClient& Network::client() {
  Device& device = Device::Current();
  // An existing client keeps the clock it was made with.
  if (auto* existing = device.GetSystem<NetworkClient>()) return *existing;
  return device.GetOrAddSystem<NetworkClient>(localClock());
}

void Network::ShareEmbeddedServerOn(uint16_t port) {
  std::lock_guard<std::mutex> lock(Embedded().mutex);
  Embedded().sharedPort = port;
}

void Network::SetEmbeddedServerFactory(EmbeddedServerFactory factory) {
  std::lock_guard<std::mutex> lock(Embedded().mutex);
  Embedded().factory = std::move(factory);
}

void Network::UseLocalClock(LocalClock clock) {
  std::lock_guard<std::mutex> lock(Embedded().mutex);
  Embedded().clock = std::move(clock);
}

LocalClock Network::localClock() {
  std::lock_guard<std::mutex> lock(Embedded().mutex);
  return Embedded().clock;
}

uint16_t Network::EmbeddedServerPort() {
  EmbeddedState& e = Embedded();
  // Held through the whole start, so two threads cannot start two servers. The mutex is not
  // recursive: the factory must not call back into the functions here that lock it.
  std::lock_guard<std::mutex> lock(e.mutex);
  if (e.server && e.server->running()) return e.server->port();
  if (!e.factory) {
    Log::Error("network: this program hosts no embedded server; configure a server address");
    return 0;
  }
  e.server = e.factory(e.clock);
  std::string error;
  if (e.sharedPort != 0 && !e.server->Start(e.sharedPort, &error)) {
    static bool told = false;
    if (!std::exchange(told, true))
      Log::Info("network: 127.0.0.1:" + std::to_string(e.sharedPort) +
                " is taken (another copy of the game hosts there?); joining it");
    // With no server kept, the next call tries the shared port again and can host there itself.
    e.server.reset();
    return e.sharedPort;
  }
  // Skipped when the start on the shared port has left the server running.
  if (!e.server->running() && !e.server->Start(0, &error)) {
    Log::Error("network: embedded server: " + error);
    e.server.reset();
    return 0;
  }
  Log::Info("network: embedded server on 127.0.0.1:" + std::to_string(e.server->port()));
  return e.server->port();
}

void Network::StopEmbeddedServer() {
  std::lock_guard<std::mutex> lock(Embedded().mutex);
  Embedded().server.reset();
}

}  // namespace bf
