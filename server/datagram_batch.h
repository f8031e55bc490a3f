// The datagrams of one UDP socket, sent and read many to a system call: sends are copied into
// a queue that leaves with one sendmmsg, arrivals are read with one recvmmsg and handed out one
// at a time. Under load the kernel's cost per call, not per byte, is most of a relay's send and
// receive path. Not thread-safe: a socket is used by one thread at a time.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace bf::server {

struct DatagramBatchStats {
  uint64_t sent = 0, sendCalls = 0, sendLost = 0;
  uint64_t received = 0, receiveCalls = 0, oversized = 0;  // receiveCalls: the reads that found any
};

class DatagramBatch {
 public:
  static constexpr size_t SEND_SLOTS = 512;      // datagrams per sendmmsg
  static constexpr size_t SEND_BYTES = 1 << 20;  // queued bytes before a send
  static constexpr size_t RECEIVE_SLOTS = 128;   // datagrams per recvmmsg
  static constexpr size_t MAX_DATAGRAM = 4096;   // ENet's largest; longer ones are dropped

  explicit DatagramBatch(int socket);

  // Queues one datagram gathered from `parts` for `to` (null: the connected peer) and returns
  // its length; a full queue is sent first. A datagram too long for the queue is refused (-1).
  ssize_t Queue(const sockaddr_in* to, const iovec* parts, size_t count);
  // Sends everything queued. A datagram the kernel will not take (its buffer full, a bad
  // address) is dropped and counted, as UDP would lose it anyway.
  void SendQueued();
  bool HasQueued() const { return queued_ != 0; }

  // The next arrival scattered into `into`, its sender in `from`; 0 when nothing is waiting,
  // -1 when the socket fails. Datagrams longer than MAX_DATAGRAM or than `into` are skipped.
  ssize_t Next(sockaddr_in* from, const iovec* into, size_t count);
  // Whether arrivals were read from the socket and not yet handed out.
  bool HasArrivals() const { return nextArrival_ < arrivals_; }

  int socket() const { return socket_; }
  // May be read from another thread (the status page).
  DatagramBatchStats stats() const;

 private:
  // Reads the next batch; false when nothing arrived (or the socket failed: `*failed`).
  bool ReadBatch(bool* failed);

  struct Counters {
    std::atomic<uint64_t> sent{0}, sendCalls{0}, sendLost{0};
    std::atomic<uint64_t> received{0}, receiveCalls{0}, oversized{0};
  };

  int socket_;
  Counters stats_;

  // Untouched until used: a quiet socket costs no memory for its room to batch.
  std::unique_ptr<uint8_t[]> sendBytes_;
  std::vector<iovec> sendParts_;
  std::vector<sockaddr_in> sendTo_;
  std::vector<mmsghdr> sendHeaders_;
  size_t queued_ = 0, queuedBytes_ = 0;

  std::unique_ptr<uint8_t[]> receiveBytes_;
  std::vector<iovec> receiveParts_;
  std::vector<sockaddr_in> receiveFrom_;
  std::vector<mmsghdr> receiveHeaders_;
  size_t arrivals_ = 0, nextArrival_ = 0;
};

}  // namespace bf::server
