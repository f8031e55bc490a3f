// The room service that a game hosts for itself on 127.0.0.1 when no server is configured.
// The network layer only knows this interface; the executable that links the service installs
// the factory that makes one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace bf {

// Local seconds, monotonic: the clock of the network clients and of the embedded server.
using LocalClock = std::function<double()>;

class IEmbeddedServer {
 public:
  virtual ~IEmbeddedServer() = default;
  // Port 0 picks a free one. False (with `error`) when the socket cannot be bound.
  virtual bool Start(uint16_t port, std::string* error) = 0;
  virtual bool running() const = 0;
  virtual uint16_t port() const = 0;
};

// Makes an embedded server whose room clock reads `clock`.
using EmbeddedServerFactory = std::function<std::unique_ptr<IEmbeddedServer>(const LocalClock& clock)>;

}  // namespace bf
