// Admission of new connections on a server socket, so that a flood of connection requests
// (forged senders that never finish the handshake) cannot lock players out: each source
// address may open only a few connections a second (a token bucket per address), and the
// table of addresses stays bounded however many there are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace bf::net {

struct ConnectGateOptions {
  double perSecond = 20.0;  // new connections a source may open each second; 0: no limit
  double burst = 40.0;      // and at once, after a quiet while
  size_t maxSources = 8192;
};

class ConnectGate {
 public:
  explicit ConnectGate(ConnectGateOptions options = {}) : options_(options) {}

  // Whether a connection request from `source` (an IPv4 address) at `now` (seconds) may go on.
  bool Admit(uint32_t source, double now);
  uint64_t refused() const { return refused_; }
  size_t trackedSources() const { return buckets_.size(); }

 private:
  struct Bucket {
    double tokens = 0, at = 0;
  };
  void Forget(double now);

  ConnectGateOptions options_;
  std::unordered_map<uint32_t, Bucket> buckets_;
  uint64_t refused_ = 0;
};

}  // namespace bf::net
