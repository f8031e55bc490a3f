#include "platform/net/wire/connect_gate.h"

#include <algorithm>

namespace bf::net {

bool ConnectGate::Admit(uint32_t source, double now) {
  if (options_.perSecond <= 0) return true;
  auto it = buckets_.find(source);
  if (it == buckets_.end()) {
    if (buckets_.size() >= options_.maxSources) Forget(now);
    it = buckets_.emplace(source, Bucket{options_.burst, now}).first;
  }
  Bucket& b = it->second;
  b.tokens = std::min(options_.burst, b.tokens + (now - b.at) * options_.perSecond);
  b.at = now;
  if (b.tokens < 1.0) {
    ++refused_;
    return false;
  }
  b.tokens -= 1.0;
  return true;
}

// Drops the sources whose bucket is full again (they are as good as new); when every source
// is still busy, a flood from very many addresses is going on and the table starts over.
void ConnectGate::Forget(double now) {
  const double refill = options_.burst / options_.perSecond;
  std::erase_if(buckets_, [&](const auto& entry) { return now - entry.second.at >= refill; });
  if (buckets_.size() >= options_.maxSources) buckets_.clear();
}

}  // namespace bf::net
