/*
 * Puts a DatagramBatch per socket between ENet and the kernel. The extern "C" functions stand in
 * for ENet's own: sends go into the batch's queue, receives come out of what it has read, and
 * flush, wait, select and close send the queue around their call to ENet's version. Batches sit in
 * a table indexed by descriptor, created at the first send or receive and freed at close.
 */
#include "server/enet_socket_batching.h"

#include <dlfcn.h>
#include <enet/enet.h>
#include <sys/select.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace bf::server {
namespace {

// The functions below cast ENetBuffer arrays to iovec arrays without copying, which holds only
// while size and member offsets agree.
static_assert(sizeof(ENetBuffer) == sizeof(iovec) &&
                  offsetof(ENetBuffer, data) == offsetof(iovec, iov_base) &&
                  offsetof(ENetBuffer, dataLength) == offsetof(iovec, iov_len),
              "ENet's buffers are the system's iovecs on this platform");

// ENet's own functions, for what is not batched and for the work around a flush or a close.
struct EnetOriginals {
  int (*send)(ENetSocket, const ENetAddress*, const ENetBuffer*, size_t);
  int (*receive)(ENetSocket, ENetAddress*, ENetBuffer*, size_t);
  int (*wait)(ENetSocket, enet_uint32*, enet_uint32);
  int (*select)(ENetSocket, ENetSocketSet*, ENetSocketSet*, enet_uint32);
  void (*destroy)(ENetSocket);
  void (*flush)(ENetHost*);
};

template <class F>
void Find(F& fn, const char* name) {
  // RTLD_NEXT searches past this executable and finds the library's function; a plain lookup could
  // return the replacement below, which would then call itself without end.
  fn = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
  if (!fn) std::abort();  // linked without ENet: nothing could work
}

const EnetOriginals& Originals() {
  // Looked up once, at the first call; a thread arriving meanwhile waits until the static is
  // initialised.
  static const EnetOriginals originals = [] {
    EnetOriginals o{};
    Find(o.send, "enet_socket_send");
    Find(o.receive, "enet_socket_receive");
    Find(o.wait, "enet_socket_wait");
    Find(o.select, "enet_socketset_select");
    Find(o.destroy, "enet_socket_destroy");
    Find(o.flush, "enet_host_flush");
    return o;
  }();
  return originals;
}

struct Batched {
  explicit Batched(int socket) : batch(socket) {}
  DatagramBatch batch;
};

// Sockets by descriptor; a socket is created, used and closed by one thread at a time, so
// only the table's slots need to be atomic. Higher descriptors go unbatched.
constexpr int MAX_SOCKETS = 1024;
std::array<std::atomic<Batched*>, MAX_SOCKETS> sockets{};
std::atomic<int> highestSocket{-1};
std::atomic<bool> enabled{true};
std::mutex closedMutex;  // guards closedTotals and the freeing of a closed socket's batch
DatagramBatchStats closedTotals;

bool Batchable(ENetSocket s) { return enabled.load(std::memory_order_relaxed) && s >= 0 && s < MAX_SOCKETS; }

// Does not look at `enabled`, so datagrams queued while batching was on still leave after it is
// turned off.
Batched* Existing(ENetSocket s) {
  return s >= 0 && s < MAX_SOCKETS ? sockets[s].load(std::memory_order_acquire) : nullptr;
}

DatagramBatch& BatchOf(ENetSocket s) {
  Batched* b = sockets[s].load(std::memory_order_acquire);
  if (!b) {
    b = new Batched(s);
    sockets[s].store(b, std::memory_order_release);
    // Raises the maximum without undoing a higher one from another thread, since a failed exchange
    // reloads `high`: if s is 7 and 9 was stored meanwhile, the loop ends and 9 stays.
    int high = highestSocket.load();
    while (high < s && !highestSocket.compare_exchange_weak(high, s)) {
    }
  }
  return b->batch;
}

void Add(DatagramBatchStats& to, const DatagramBatchStats& s) {
  to.sent += s.sent, to.sendCalls += s.sendCalls, to.sendLost += s.sendLost;
  to.received += s.received, to.receiveCalls += s.receiveCalls, to.oversized += s.oversized;
}

void SendQueuedOn(ENetSocket s) {
  if (Batched* b = Existing(s); b && b->batch.HasQueued()) b->batch.SendQueued();
}

bool HasArrivals(ENetSocket s) {
  Batched* b = Existing(s);
  return b && b->batch.HasArrivals();
}

}  // namespace

void EnableEnetSocketBatching(bool on) { enabled = on; }

bool EnetSocketBatchingEnabled() { return enabled; }

DatagramBatchStats EnetSocketBatchStats() {
  // Held for the whole sum, so a socket being closed counts either in its slot or in closedTotals,
  // not twice, and its batch is not deleted under the loop.
  std::lock_guard lock(closedMutex);
  DatagramBatchStats total = closedTotals;
  for (int s = 0; s <= highestSocket.load(); ++s)
    if (Batched* b = Existing(s)) Add(total, b->batch.stats());
  return total;
}

}  // namespace bf::server

using namespace bf::server;

extern "C" {

int enet_socket_send(ENetSocket socket, const ENetAddress* address, const ENetBuffer* buffers, size_t count) {
  if (!Batchable(socket)) return Originals().send(socket, address, buffers, count);
  sockaddr_in to{};
  if (address) {
    to.sin_family = AF_INET;
    // ENet keeps the host in network byte order but the port in the machine's, so only the port is
    // converted; receiving does the reverse.
    to.sin_port = htons(address->port);
    to.sin_addr.s_addr = address->host;
  }
  const ssize_t length =
      BatchOf(socket).Queue(address ? &to : nullptr, reinterpret_cast<const iovec*>(buffers), count);
  return static_cast<int>(length);
}

int enet_socket_receive(ENetSocket socket, ENetAddress* address, ENetBuffer* buffers, size_t count) {
  if (!Batchable(socket)) return Originals().receive(socket, address, buffers, count);
  sockaddr_in from{};
  const ssize_t n = BatchOf(socket).Next(&from, reinterpret_cast<const iovec*>(buffers), count);
  if (n > 0 && address) {
    address->host = from.sin_addr.s_addr;
    address->port = ntohs(from.sin_port);
  }
  return static_cast<int>(n);
}

// Before waiting, what is queued leaves; and what was already read is ready at once.
int enet_socket_wait(ENetSocket socket, enet_uint32* condition, enet_uint32 timeout) {
  SendQueuedOn(socket);
  // Datagrams already read out of the kernel no longer make the descriptor readable, so ENet's
  // wait could sleep for its whole timeout while they lie in the batch.
  if (condition && (*condition & ENET_SOCKET_WAIT_RECEIVE) && HasArrivals(socket)) {
    *condition = ENET_SOCKET_WAIT_RECEIVE;
    return 0;
  }
  return Originals().wait(socket, condition, timeout);
}

int enet_socketset_select(ENetSocket maxSocket, ENetSocketSet* readSet, ENetSocketSet* writeSet,
                          enet_uint32 timeout) {
  const int last = std::min<int>(maxSocket, MAX_SOCKETS - 1);
  int ready = 0;
  fd_set arrived;
  FD_ZERO(&arrived);
  for (int s = 0; s <= last; ++s) {
    const bool reading = readSet && FD_ISSET(s, readSet);
    if (!reading && !(writeSet && FD_ISSET(s, writeSet))) continue;
    SendQueuedOn(s);
    // Any socket with datagrams in its batch makes the call return at once. If 5 and 8 are asked
    // for and only 8 has some, the result is 1 with 8 alone in the set, and the kernel is not
    // asked about 5.
    if (reading && HasArrivals(s)) FD_SET(s, &arrived), ++ready;
  }
  if (ready == 0) return Originals().select(maxSocket, readSet, writeSet, timeout);
  *readSet = arrived;
  if (writeSet) FD_ZERO(writeSet);
  return ready;
}

void enet_host_flush(ENetHost* host) {
  // ENet's flush passes its datagrams to enet_socket_send above, which queues them, so the queue
  // has to be sent after it; the other way round they would wait for the next flush.
  Originals().flush(host);
  SendQueuedOn(host->socket);
}

void enet_socket_destroy(ENetSocket socket) {
  if (Batched* b = Existing(socket)) {
    if (b->batch.HasQueued()) b->batch.SendQueued();
    std::lock_guard lock(closedMutex);  // the status page may be adding up the totals
    // Emptied before the descriptor is closed below: after that the system may give the same
    // number to a new socket on another thread, which must not find the old batch.
    sockets[socket].store(nullptr, std::memory_order_release);
    Add(closedTotals, b->batch.stats());
    delete b;
  }
  Originals().destroy(socket);
}

}  // extern "C"
