// The server's own socket layer under ENet: this file's object replaces ENet's
// enet_socket_send / enet_socket_receive (and the calls that wait, flush or close a socket)
// in the executable it is linked into, so ENet's datagrams leave with one sendmmsg per flush
// and arrive with one recvmmsg per batch; the bytes on the wire are ENet's own. Debian ships
// ENet only as a shared library, whose internal calls of these functions go through its
// procedure table, so the executable's definitions take their place.
//
// What is queued leaves at enet_host_flush, before any wait on the socket (enet_socket_wait,
// enet_socketset_select), or when the queue is full: a caller that services a host and then
// idles some other way must flush the host first (the server ends every tick with a flush).
// Link it only into the server (and its tests): a game's own client keeps ENet's plain sockets.
//
// On this machine's loopback the kernel's cost is per datagram, not per call: batching saves
// the calls' entry and exit, while routing, buffers and the receiver's side of each datagram
// stay. Each peer gets one datagram per send, so there is nothing for UDP segmentation offload
// to merge.
#pragma once

#include <cstdint>

#include "server/datagram_batch.h"

namespace bf::server {

// On by default; off, every call goes straight to ENet's own. Choose before any host exists.
void EnableEnetSocketBatching(bool on);
bool EnetSocketBatchingEnabled();
// Totals over the sockets used so far (sockets closed since included).
DatagramBatchStats EnetSocketBatchStats();

}  // namespace bf::server
