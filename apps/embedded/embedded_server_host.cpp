/*
 * Adapts the room service's server to the network layer's embedded-server interface. Start,
 * running state and port are forwarded unchanged, and the installed factory makes a separate host
 * on each call, on the clock it is given.
 */
#include "embedded/embedded_server_host.h"

#include <memory>

#include "platform/net/network.h"
#include "server/server_runner.h"

namespace bf::app {

namespace {

class EmbeddedServerHost : public IEmbeddedServer {
 public:
  explicit EmbeddedServerHost(const LocalClock& clock) : server_(clock) {}
  bool Start(uint16_t port, std::string* error) override { return server_.Start(port, error); }
  bool running() const override { return server_.running(); }
  uint16_t port() const override { return server_.port(); }

 private:
  server::EmbeddedServer server_;
};

}  // namespace

void InstallEmbeddedServer() {
  Network::SetEmbeddedServerFactory(
      [](const LocalClock& clock) { return std::make_unique<EmbeddedServerHost>(clock); });
}

}  // namespace bf::app
