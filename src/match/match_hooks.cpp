/*
 * Keeps one MatchHooks per device and drops a message when no window is registered.
 */
#include "match/match_hooks.h"

#include "platform/core/device.h"

namespace bf {

MatchHooks& MatchHooks::Current() { return Device::Current().Get<MatchHooks>(); }

void MatchHooks::LogMessage(const std::string& text) {
  if (IGameWindow* w = Current().gameWindow) w->LogMessage(text);
}

}  // namespace bf
