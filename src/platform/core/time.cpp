/*
 * Reads the clock held by the current device, looked up afresh on each call, so the answer follows
 * whichever device is current.
 */
#include "platform/core/time.h"

#include "platform/core/device.h"

namespace bf {

TimeState& Time::state() { return Device::Current().time(); }
float Time::deltaTime() {
  auto& s = state();
  return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
// Kept as a double and narrowed only on return, so small steps still add up when the total is
// large.
float Time::time() { return static_cast<float>(state().time); }
double Time::timeAsDouble() { return state().time; }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
double Time::realtimeSinceStartup() { return state().realtimeSinceStartup; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
long long Time::frameCount() { return state().frameCount; }
float Time::timeScale() { return state().timeScale; }
// A negative scale is stored as 0: -0.5 stops game time rather than asking for it to run
// backwards.
void Time::SetTimeScale(float scale) { state().timeScale = scale < 0.0f ? 0.0f : scale; }

}  // namespace bf
