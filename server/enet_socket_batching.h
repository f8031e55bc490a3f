// The server's own socket layer under ENet: this file's object replaces ENet's
// enet_socket_send / enet_socket_receive (and the calls that wait, flush or close a socket)
// in the executable it is linked into, so ENet's datagrams leave with one sendmmsg per flush
// and arrive with one recvmmsg per batch; the bytes on the wire are ENet's own. Debian ships
// ENet only as a shared library, whose internal calls of these functions go through its
// procedure table, so the executable's definitions take their place.
//
// What is queued leaves at enet_host_flush, before any wait on the socket (enet_socket_wait,
// enet_socketset_select), when the queue is full, or at SendQueuedDatagrams: a caller that
// services a host and then idles some other way must call that first. Link it only into the
// server (and its tests): a game's own client keeps ENet's plain sockets.
#pragma once

#include <cstdint>

#include "server/datagram_batch.h"

namespace bf::server {

// On by default; off, every call goes straight to ENet's own. Choose before any host exists.
void EnableEnetSocketBatching(bool on);
bool EnetSocketBatchingEnabled();
// Sends what this thread's sockets have queued.
void SendQueuedDatagrams();
// Totals over the sockets used so far (sockets closed since included).
DatagramBatchStats EnetSocketBatchStats();

}  // namespace bf::server
