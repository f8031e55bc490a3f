// Connection-oriented packet transports with two channels: reliable ordered (operations and
// remote calls) and unreliable sequenced (state streams). The server and the client code run
// unchanged over ENet sockets or the in-memory network of the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace bf::net {

using PeerId = uint32_t;

enum class Channel : uint8_t { Reliable = 0, Stream = 1 };

struct NetEvent {
  enum class Kind : uint8_t { Connected, Disconnected, Received };
  Kind kind = Kind::Received;
  PeerId peer = 0;
  Channel channel = Channel::Reliable;
  std::span<const uint8_t> data;  // valid during the callback only
  uint32_t reason = 0;            // with Disconnected: the other side's reason code
};
using NetEventFn = std::function<void(const NetEvent&)>;

class ServerTransport {
 public:
  virtual ~ServerTransport() = default;
  // Delivers everything that arrived since the last call.
  virtual void Poll(const NetEventFn& fn) = 0;
  // Queues a packet; nothing leaves before Flush.
  virtual void Send(PeerId peer, Channel channel, std::span<const uint8_t> packet) = 0;
  virtual void Flush() = 0;
  // Drops the peer (no further events from it) and tells it why.
  virtual void Disconnect(PeerId peer, uint32_t reason) = 0;
  // How long a silent peer is kept (a client in the background keeps its seat this long).
  virtual void SetPeerTimeout(PeerId /*peer*/, uint32_t /*seconds*/) {}
  // Blocks up to `ms` for incoming traffic (real sockets only).
  virtual void Wait(uint32_t /*ms*/) {}
};

class ClientTransport {
 public:
  virtual ~ClientTransport() = default;
  virtual void Poll(const NetEventFn& fn) = 0;
  virtual void Send(Channel channel, std::span<const uint8_t> packet) = 0;
  virtual void Flush() = 0;
  virtual void Disconnect(uint32_t reason) = 0;
  virtual bool IsConnected() const = 0;
  virtual void SetTimeout(uint32_t /*seconds*/) {}
  // Whether the other side was heard since the last call in a way Poll does not report (an
  // acknowledgement of what we sent; it comes even while a lost packet holds back the
  // reliable channel).
  virtual bool HeardSinceAsked() { return false; }
};

}  // namespace bf::net
