// ENet over UDP: channel 0 reliable ordered, channel 1 unreliable sequenced. Packets queued
// during a tick leave together at Flush, so ENet packs each peer's traffic of one tick into
// one datagram when it fits. A server may listen on several consecutive ports (one ENet host
// holds at most 4095 peers). Connection floods stay cheap: requests beyond a few a second from
// one address are dropped before ENet sees them, and unfinished handshakes expire quickly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/wire/connect_gate.h"
#include "platform/net/wire/transport.h"

namespace bf::net {

struct EnetServerOptions {
  std::string bindAddress = "127.0.0.1";
  uint16_t port = 0;         // 0: any free port (see boundPort)
  uint32_t maxPeers = 4000;  // spread over `ports` hosts
  uint32_t ports = 1;
  // Kernel socket buffers; 0 keeps ENet's 256 KiB. A busy server needs room for what arrives
  // while it flushes.
  uint32_t receiveBufferBytes = 0;
  uint32_t sendBufferBytes = 0;
  // New connections per source address (see ConnectGate).
  ConnectGateOptions connects;
  // A handshake not finished in this long is dropped with its peer slot; when more than
  // `busyHandshakes` are open at once (a flood), already after `floodHandshakeSeconds`.
  double handshakeSeconds = 10.0;
  double floodHandshakeSeconds = 2.0;
  size_t busyHandshakes = 64;
};

// Null (with `error` filled) when the socket cannot be bound.
std::unique_ptr<ServerTransport> CreateEnetServer(const EnetServerOptions& options, std::string* error,
                                                  uint16_t* boundPort = nullptr);
// Starts connecting at once; a failure arrives as Disconnected.
std::unique_ptr<ClientTransport> CreateEnetClient(const std::string& host, uint16_t port, std::string* error);

}  // namespace bf::net
