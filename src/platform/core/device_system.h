// A per-device engine service that takes part in the main loop (network, input, physics,
// rendering, audio). Systems run in the order of their priority, then of their addition.
#pragma once

namespace bf {

class DeviceSystem {
 public:
  virtual ~DeviceSystem() = default;
  // Lower runs first within each phase.
  virtual int Priority() const { return 0; }
  // 1. Network messages and completed web requests are delivered here.
  virtual void BeginFrame() {}
  // 2. Input is read.
  virtual void ReadInput() {}
  // 3. Once per fixed step, after the components' fixed-step hooks.
  virtual void FixedStep(float /*dt*/) {}
  // 5. Drawing (windowed only).
  virtual void Render() {}
  // 6. Outgoing traffic is flushed, one batch per frame.
  virtual void EndFrame() {}
};

}  // namespace bf
