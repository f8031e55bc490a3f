/*
 * Gathers outgoing datagrams into one byte buffer and hands out incoming ones from another, so
 * that one system call covers many of them. Queue packs each datagram behind the last and fills
 * the matching header; SendQueued passes those headers to the kernel and empties the queue. Next
 * drains the batch that ReadBatch fetched and reads again only once it is used up. Nothing here
 * sends on a timer, so after the last Queue the caller must call SendQueued.
 */
#include "server/datagram_batch.h"

#include <errno.h>

#include <algorithm>
#include <cstring>

namespace bf::server {

DatagramBatch::DatagramBatch(int socket)
    : socket_(socket),
      sendBytes_(std::make_unique_for_overwrite<uint8_t[]>(SEND_BYTES)),
      sendParts_(SEND_SLOTS),
      sendTo_(SEND_SLOTS),
      sendHeaders_(SEND_SLOTS),
      receiveBytes_(std::make_unique_for_overwrite<uint8_t[]>(RECEIVE_SLOTS * MAX_DATAGRAM)),
      receiveParts_(RECEIVE_SLOTS),
      receiveFrom_(RECEIVE_SLOTS),
      receiveHeaders_(RECEIVE_SLOTS) {
  // Each receive slot keeps a fixed stretch of the buffer: slot 2 starts at byte 8192. The headers
  // point into these vectors, so the vectors must not be resized.
  for (size_t i = 0; i < RECEIVE_SLOTS; ++i) {
    receiveParts_[i] = {receiveBytes_.get() + i * MAX_DATAGRAM, MAX_DATAGRAM};
    msghdr& h = receiveHeaders_[i].msg_hdr;
    h = {};
    h.msg_iov = &receiveParts_[i];
    h.msg_iovlen = 1;
  }
}

// Each counter is loaded on its own, so the values may come from slightly different moments.
DatagramBatchStats DatagramBatch::stats() const {
  auto get = [](const std::atomic<uint64_t>& v) { return v.load(std::memory_order_relaxed); };
  return {get(stats_.sent),     get(stats_.sendCalls),    get(stats_.sendLost),
          get(stats_.received), get(stats_.receiveCalls), get(stats_.oversized)};
}

ssize_t DatagramBatch::Queue(const sockaddr_in* to, const iovec* parts, size_t count) {
  size_t length = 0;
  for (size_t i = 0; i < count; ++i) length += parts[i].iov_len;
  if (length > SEND_BYTES) return -1;
  // Must come before the write position is taken, since sending resets it: with 1,048,000 bytes
  // queued, another 1,000 would pass 1,048,576, so the queue leaves first.
  if (queued_ == SEND_SLOTS || queuedBytes_ + length > SEND_BYTES) SendQueued();
  uint8_t* at = sendBytes_.get() + queuedBytes_;
  for (size_t i = 0; i < count; ++i) {
    if (parts[i].iov_len) std::memcpy(at, parts[i].iov_base, parts[i].iov_len);
    at += parts[i].iov_len;
  }
  sendParts_[queued_] = {sendBytes_.get() + queuedBytes_, length};
  msghdr& h = sendHeaders_[queued_].msg_hdr;
  // Clears the address left by the slot's previous use, which would otherwise stay when `to` is
  // null.
  h = {};
  h.msg_iov = &sendParts_[queued_];
  h.msg_iovlen = 1;
  if (to) {
    // Copied because the header is read only at the send, when the caller's address may be gone.
    sendTo_[queued_] = *to;
    h.msg_name = &sendTo_[queued_];
    h.msg_namelen = sizeof(sockaddr_in);
  }
  ++queued_;
  queuedBytes_ += length;
  return static_cast<ssize_t>(length);
}

void DatagramBatch::SendQueued() {
  size_t done = 0;
  while (done < queued_) {
    int n = sendmmsg(socket_, sendHeaders_.data() + done, static_cast<unsigned>(queued_ - done),
                     MSG_NOSIGNAL | MSG_DONTWAIT);
    stats_.sendCalls.fetch_add(1, std::memory_order_relaxed);
    if (n > 0) {
      // The kernel may take only part of the batch; the loop goes on from the first one not taken.
      done += static_cast<size_t>(n);
      stats_.sent.fetch_add(static_cast<uint64_t>(n), std::memory_order_relaxed);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS)) {
      stats_.sendLost.fetch_add(queued_ - done,
                                std::memory_order_relaxed);  // the kernel's buffer is full: the rest is lost
      break;
    } else {
      // sendmmsg reports an error only when the first datagram it was given fails, so the one at
      // `done` is to blame.
      stats_.sendLost.fetch_add(1, std::memory_order_relaxed),
          ++done;  // this one cannot go; the next ones may
    }
  }
  queued_ = 0;
  queuedBytes_ = 0;
}

bool DatagramBatch::ReadBatch(bool* failed) {
  for (size_t i = 0; i < RECEIVE_SLOTS; ++i) {
    // The kernel overwrites the name length and flags on each read, so they are set afresh.
    msghdr& h = receiveHeaders_[i].msg_hdr;
    h.msg_name = &receiveFrom_[i];
    h.msg_namelen = sizeof(sockaddr_in);
    h.msg_flags = 0;
  }
  int n;
  do {
    n = recvmmsg(socket_, receiveHeaders_.data(), RECEIVE_SLOTS, MSG_DONTWAIT, nullptr);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    *failed = n < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
    return false;
  }
  stats_.receiveCalls.fetch_add(1, std::memory_order_relaxed);  // reads that found something
  arrivals_ = static_cast<size_t>(n);
  nextArrival_ = 0;
  stats_.received.fetch_add(arrivals_, std::memory_order_relaxed);
  return true;
}

ssize_t DatagramBatch::Next(sockaddr_in* from, const iovec* into, size_t count) {
  size_t room = 0;
  for (size_t i = 0; i < count; ++i) room += into[i].iov_len;
  for (;;) {
    if (!HasArrivals()) {
      bool failed = false;
      if (!ReadBatch(&failed)) return failed ? -1 : 0;
    }
    const mmsghdr& m = receiveHeaders_[nextArrival_];
    const sockaddr_in& sender = receiveFrom_[nextArrival_];
    const uint8_t* data = static_cast<const uint8_t*>(receiveParts_[nextArrival_].iov_base);
    ++nextArrival_;
    // A datagram cut short is garbage to the protocol: skip it rather than fail the pass, so a
    // stream of oversized junk cannot stall everyone else's traffic.
    if ((m.msg_hdr.msg_flags & MSG_TRUNC) || m.msg_len > room) {
      stats_.oversized.fetch_add(1, std::memory_order_relaxed);
      continue;
    }
    size_t left = m.msg_len;
    // Fills the parts in order: 10 bytes into parts of 4 and 8 become 4 and 6.
    for (size_t i = 0; i < count && left > 0; ++i) {
      size_t part = std::min(left, into[i].iov_len);
      std::memcpy(into[i].iov_base, data, part);
      data += part, left -= part;
    }
    if (from) *from = sender;
    return static_cast<ssize_t>(m.msg_len);
  }
}

}  // namespace bf::server
