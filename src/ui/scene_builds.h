// Interface built into a named scene of this device each time it loads (and at once, when it is
// the scene up now). `hooked` is the caller's per-device flag, so the hook is made only once.
#pragma once

#include <functional>
#include <string>

namespace bf {

void BuildEachTimeSceneLoads(bool& hooked, const std::string& scene, std::function<void()> build);

}  // namespace bf
