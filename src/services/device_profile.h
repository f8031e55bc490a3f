// How strong the machine is, decided once from what it reports: weak devices drop costly
// visuals (shadows, blob shadows, projectors, decorative objects). A phone is weak below
// 1800 MB of memory; a desktop is weak when it draws with a software rasteriser or has as
// little memory as a weak phone. Also the graphics-chip rating table and the chips known to
// have a low-precision depth buffer, for content that wants them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/system_info.h"

namespace bf {

class DeviceProfile {
 public:
  static constexpr int WEAK_MEMORY_MB = 1800;

  // The current device's class, from its system queries.
  static bool isWeakDevice();
  // The same decision from plain facts.
  static bool IsWeak(RuntimePlatform platform, int memoryMegabytes, std::string_view graphicsDevice);
  // Mesa's llvmpipe and softpipe, SwiftShader and other renderers that draw on the CPU.
  static bool IsSoftwareRasteriser(std::string_view graphicsDevice);

  // Performance rating per graphics-device name, in table order.
  static const std::vector<std::pair<std::string, int>>& perfomanceGPU();
  // Graphics devices with a low-precision depth buffer.
  static const std::vector<std::string>& LowDepthBuffer();

  // True when the graphics device is not in the rating table, else whether its rating is at
  // least `LevelPerfomance`.
  static bool HighPerfomanceVideoChip(int LevelPerfomance);
  // Whether the graphics device is in LowDepthBuffer; asked once per device, then cached.
  static bool IsLowDepthBuffer();
  static bool wasBufferChecked();
};

}  // namespace bf
