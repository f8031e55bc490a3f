// Steps a device until a condition holds, for tests waiting on web completions.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/device.h"

namespace bf::test {

inline bool TickUntil(Device& device, const std::function<bool()>& done, double seconds = 10.0) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    device.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline void TickFor(Device& device, double seconds) {
  TickUntil(
      device, [] { return false; }, seconds);
}

}  // namespace bf::test
