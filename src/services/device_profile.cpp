/*
 * Answers whether the machine is weak, from its platform, memory and renderer name, and how its
 * graphics chip rates, from tables of exact names. isWeakDevice gathers the live values and leaves
 * the decision to IsWeak, which reads no device state and so can be given any combination. The
 * tables are built on first use and shared from then on; the depth-buffer answer is cached per
 * device.
 */
#include "services/device_profile.h"

#include <algorithm>
#include <cctype>

#include "platform/core/device.h"

namespace bf {

namespace {

// Cache of IsLowDepthBuffer, one per device.
struct DepthBufferCheck {
  // Tells a cached "no" from an answer not yet worked out.
  bool wasBufferChecked = false;
  bool isLowBuffer = false;
};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold for bytes above 127.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

// Finds a marker anywhere in the lowercased name, so "SwiftShader Device" matches "swiftshader".
// New markers must be written in lower case or they can never match.
bool DeviceProfile::IsSoftwareRasteriser(std::string_view graphicsDevice) {
  static const char* const SOFTWARE[] = {
      "llvmpipe", "softpipe", "swiftshader", "software rasterizer", "basic render driver", "swrast"};
  std::string name = Lower(graphicsDevice);
  return std::any_of(std::begin(SOFTWARE), std::end(SOFTWARE),
                     [&](const char* s) { return name.find(s) != std::string::npos; });
}

bool DeviceProfile::IsWeak(RuntimePlatform platform, int memoryMegabytes, std::string_view graphicsDevice) {
  // A size of zero or less counts as unknown, not as little memory. The limit itself is not weak:
  // 1799 is, 1800 is not.
  bool littleMemory = memoryMegabytes > 0 && memoryMegabytes < WEAK_MEMORY_MB;
  if (platform == RuntimePlatform::Android) return littleMemory;
  // This platform is never weak, whatever memory it reports; the renderer's name matters only for
  // the platforms left after these two tests.
  if (platform == RuntimePlatform::IPhonePlayer) return false;
  return littleMemory || IsSoftwareRasteriser(graphicsDevice);
}

bool DeviceProfile::isWeakDevice() {
  const SystemInfo& info = SystemInfo::Current();
  return IsWeak(info.platform(), info.systemMemorySize(), info.graphicsDeviceName());
}

// A higher number means a stronger chip. HighPerfomanceVideoChip compares whole names, so variants
// such as those ending in "/ Chainfire3D" need rows of their own.
const std::vector<std::pair<std::string, int>>& DeviceProfile::perfomanceGPU() {
  static const std::vector<std::pair<std::string, int>> table = {
      {"Adreno (TM) 330", 17},
      {"PowerVR SGX 554MP", 15},
      {"Mali-T628", 15},
      {"Mali-T624", 15},
      {"PowerVR G6430", 15},
      {"PowerVR Rogue", 14},
      {"Mali-T604", 11},
      {"Adreno (TM) 320", 11},
      {"PowerVR SGX G6200", 10},
      {"PowerVR SGX 543MP", 8},
      {"PowerVR SGX 544MP", 8},
      {"Intel HD Graphics", 8},
      {"Mali-450 MP", 8},
      {"Vivante GC4000", 6},
      {"Adreno (TM) 305", 5},
      {"NVIDIA Tegra 3", 5},
      {"NVIDIA Tegra 3 / Chainfire3D", 5},
      {"Vivante GC2000", 5},
      {"GC2000 core / Chainfire3D", 5},
      {"Mali-400 MP", 4},
      {"MALI-400MP4", 4},
      {"Mali-400 MP / Chainfire3D", 4},
      {"Adreno (TM) 225", 4},
      {"VideoCore IV HW", 4},
      {"NVIDIA Tegra", 3},
      {"GC1000 core", 3},
      {"Adreno (TM) 220", 3},
      {"Adreno (TM) 220 / Chainfire3D", 3},
      {"Vivante GC1000", 3},
      {"PowerVR SGX 540", 2},
      {"PowerVR SGX 540 / Chainfire3D", 2},
      {"Adreno (TM) 203", 2},
      {"PowerVR SGX 531", 1},
      {"PowerVR SGX 531 / Chainfire3D", 2},
      {"Immersion.16", 1},
      {"Immersion.16 / Chainfire3D", 1},
      {"Bluestacks", 1},
      {"GC800 core", 1},
      {"GC800 core / Chainfire3D", 1},
      {"Adreno (TM) 200", 1},
      {"Adreno (TM) 200 / Chainfire3D", 1},
      {"Mali-300", 1},
      {"GC400 core", 1},
      {"S5 Multicore c", 1},
      {"PowerVR SGX 535", 1},
      {"PowerVR SGX 543", 1},
  };
  return table;
}

const std::vector<std::string>& DeviceProfile::LowDepthBuffer() {
  static const std::vector<std::string> names = {"NVIDIA Tegra",
                                                 "NVIDIA Tegra 2",
                                                 "NVIDIA Tegra 3",
                                                 "NVIDIA Tegra 3 / Chainfire3D",
                                                 "Adreno (TM) 305",
                                                 "Adreno (TM) 225",
                                                 "Adreno (TM) 220",
                                                 "Adreno (TM) 220 / Chainfire3D",
                                                 "Adreno (TM) 203",
                                                 "Adreno (TM) 200",
                                                 "Adreno (TM) 200 / Chainfire3D"};
  return names;
}

// With a level of 10, "Adreno (TM) 320" (11) passes and "Mali-450 MP" (8) fails. An unlisted name
// passes at every level, so a chip must be in the table to be held back.
bool DeviceProfile::HighPerfomanceVideoChip(int LevelPerfomance) {
  const std::string name = SystemInfo::Current().graphicsDeviceName();
  const auto& table = perfomanceGPU();
  auto it = std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == name; });
  return it == table.end() || it->second >= LevelPerfomance;
}

bool DeviceProfile::IsLowDepthBuffer() {
  auto& cache = Device::Current().Get<DepthBufferCheck>();
  // The name is looked up on the first call only; the flag is set after the result, and later
  // calls return that result without asking SystemInfo again.
  if (!cache.wasBufferChecked) {
    const std::string name = SystemInfo::Current().graphicsDeviceName();
    const auto& list = LowDepthBuffer();
    cache.isLowBuffer = std::find(list.begin(), list.end(), name) != list.end();
    cache.wasBufferChecked = true;
  }
  return cache.isLowBuffer;
}

// Only reads the flag and does not run the check itself.
bool DeviceProfile::wasBufferChecked() { return Device::Current().Get<DepthBufferCheck>().wasBufferChecked; }

}  // namespace bf
