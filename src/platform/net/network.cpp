#include "platform/net/network.h"

#include <memory>
#include <mutex>
#include <utility>

#include "platform/core/device.h"
#include "platform/core/log.h"
#include "server/server_runner.h"

namespace bf {

namespace {
std::mutex embeddedMutex;
std::unique_ptr<server::EmbeddedServer>& Embedded() {
  static std::unique_ptr<server::EmbeddedServer> s;
  return s;
}
uint16_t sharedPort = 0;
}  // namespace

NetworkClient& Network::client() { return Device::Current().GetOrAddSystem<NetworkClient>(); }

void Network::ShareEmbeddedServerOn(uint16_t port) {
  std::lock_guard<std::mutex> lock(embeddedMutex);
  sharedPort = port;
}

uint16_t Network::EmbeddedServerPort() {
  std::lock_guard<std::mutex> lock(embeddedMutex);
  auto& s = Embedded();
  if (s && s->running()) return s->port();
  s = std::make_unique<server::EmbeddedServer>();
  std::string error;
  if (sharedPort != 0 && !s->Start(sharedPort, &error)) {
    static bool told = false;
    if (!std::exchange(told, true))
      Log::Info("network: 127.0.0.1:" + std::to_string(sharedPort) +
                " is taken (another copy of the game hosts there?); joining it");
    s.reset();
    return sharedPort;
  }
  if (!s->running() && !s->Start(0, &error)) {
    Log::Error("network: embedded server: " + error);
    s.reset();
    return 0;
  }
  Log::Info("network: embedded server on 127.0.0.1:" + std::to_string(s->port()));
  return s->port();
}

void Network::StopEmbeddedServer() {
  std::lock_guard<std::mutex> lock(embeddedMutex);
  Embedded().reset();
}

}  // namespace bf
