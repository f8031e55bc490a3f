// The device's class and what weak devices drop: memory and platform thresholds, software
// rasterisers, the chip rating table with unknown chips, the cached depth-buffer check, and
// the optimiser components on weak and strong devices.
#include "services/device_profile.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_quality.h"
#include "platform/services/local_system_info.h"
#include "services/content_optimizer.h"
#include "services/disable_on_weak.h"
#include "services/fps_fixer.h"
#include "services/quality_setting.h"

namespace bf {
namespace {

// Describes a machine by platform, memory and graphics chip, and checks what the device profile,
// the optimiser components and the quality setting make of it. InstallMachine replaces the current
// system info, so it affects whatever is asked afterwards. The tests open a Device scope first,
// because answers such as the depth-buffer check are kept per device. Components do their work in
// the device's tick, so a test sets them up, ticks once and then looks at the result.
void InstallMachine(RuntimePlatform platform, int memoryMb, const std::string& gpu) {
  auto info = std::make_unique<LocalSystemInfo>(
      LocalSystemInfoOptions{.platform = platform, .memoryMegabytes = memoryMb});
  info->SetGraphicsDeviceName(gpu);
  SystemInfo::Install(std::move(info));
}

TEST(DeviceProfile, WeakDevicesByPlatformMemoryAndRasteriser) {
  // The memory limit lies between 1799 and 1800 MB, and an iPhone with 512 MB is still not weak. A
  // software rasteriser makes the desktop players weak even with 16000 MB, but does not count on
  // Android.
  struct Case {
    RuntimePlatform platform;
    int memoryMb;
    const char* gpu;
    bool weak;
  } cases[] = {
      {RuntimePlatform::Android, 1799, "Mali-T628", true},
      {RuntimePlatform::Android, 1800, "Mali-T628", false},
      {RuntimePlatform::Android, 4096, "llvmpipe (LLVM 15.0.6, 256 bits)", false},
      {RuntimePlatform::IPhonePlayer, 512, "PowerVR SGX 543", false},
      {RuntimePlatform::LinuxPlayer, 16000, "Mesa Intel(R) UHD Graphics 620", false},
      {RuntimePlatform::LinuxPlayer, 16000, "llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {RuntimePlatform::WindowsPlayer, 16000, "Microsoft Basic Render Driver", true},
      {RuntimePlatform::LinuxPlayer, 1799, "Null Device", true},
      {RuntimePlatform::LinuxPlayer, 1800, "Null Device", false},
  };
  Device device;
  Device::Scope scope(device);
  for (const Case& c : cases) {
    InstallMachine(c.platform, c.memoryMb, c.gpu);
    EXPECT_EQ(DeviceProfile::isWeakDevice(), c.weak)
        << SystemInfo::PlatformName(c.platform) << " " << c.memoryMb << " MB " << c.gpu;
  }
}

TEST(DeviceProfile, ChipsMissingFromTheTableCountAsHighPerformance) {
  Device device;
  Device::Scope scope(device);
  EXPECT_EQ(DeviceProfile::perfomanceGPU().size(), 46u);
  // A chip passes when its rating is at least the level asked for: the Adreno 330 passes 17 and
  // fails 18. The full name matters, since the "/ Chainfire3D" suffix changes the answer at level
  // 2. An empty or unknown name passes even at 1000.
  struct Case {
    const char* gpu;
    int level;
    bool high;
  } cases[] = {
      {"Adreno (TM) 330", 17, true},
      {"Adreno (TM) 330", 18, false},
      {"PowerVR SGX 531 / Chainfire3D", 2, true},
      {"PowerVR SGX 531", 2, false},
      {"", 1000, true},
      {"Some New Chip", 1000, true},
  };
  for (const Case& c : cases) {
    InstallMachine(RuntimePlatform::Android, 4096, c.gpu);
    EXPECT_EQ(DeviceProfile::HighPerfomanceVideoChip(c.level), c.high) << "'" << c.gpu << "' " << c.level;
  }
}

TEST(DeviceProfile, DepthBufferIsCheckedOncePerDevice) {
  Device device;
  Device::Scope scope(device);
  InstallMachine(RuntimePlatform::Android, 4096, "Adreno (TM) 305");
  EXPECT_FALSE(DeviceProfile::wasBufferChecked());
  EXPECT_TRUE(DeviceProfile::IsLowDepthBuffer());
  EXPECT_TRUE(DeviceProfile::wasBufferChecked());
  // This chip on its own gives false, as the second device shows below, so a true answer here can
  // only be the remembered one.
  InstallMachine(RuntimePlatform::Android, 4096, "Mali-T628");
  EXPECT_TRUE(DeviceProfile::IsLowDepthBuffer());  // the first answer stands

  // A new device has no remembered answer. Its scope nests inside the first and makes it the
  // current device until the test ends.
  Device other;
  Device::Scope otherScope(other);
  InstallMachine(RuntimePlatform::Android, 4096, "Mali-T628");
  EXPECT_FALSE(DeviceProfile::IsLowDepthBuffer());
}

// A dressed object: a renderer and a blob shadow on a child, with the optimiser components.
struct Dressing {
  // The initialisers run in order: the child needs the root, and the components need the child.
  // The objects are created in the current device, so a scope must be open before a Dressing is
  // made.
  GameObject* root = GameObject::Create("Dressing");
  GameObject* child = GameObject::Create("Lamp", root->transform());
  MeshRenderer* renderer = child->AddComponent<MeshRenderer>();
  BlobShadow* shadow = child->AddComponent<BlobShadow>();
};

TEST(DeviceProfile, OptimisersDropDressingOnWeakDevices) {
  // An object goes only when the flag for its own kind of device is set: the first case is weak
  // with destroyIfWeak, the last strong with destroyIfStrong. Flags for the other kind do nothing.
  // Survivors lose their shadows on weak devices and keep them on strong ones; `shadows` is not
  // looked at for objects that are gone.
  struct Case {
    bool weak, destroyIfWeak, destroyIfStrong;
    bool kept, shadows;
  } cases[] = {
      {true, true, false, false, false}, {true, false, false, true, false}, {true, false, true, true, false},
      {false, true, false, true, true},  {false, false, true, false, true},
  };
  for (const Case& c : cases) {
    Device device;
    Device::Scope scope(device);
    InstallMachine(RuntimePlatform::Android, c.weak ? 1024 : 4096, "Mali-T628");
    Dressing d;
    auto* optimizer = d.root->AddComponent<ContentOptimizer>();
    optimizer->DestroyIfWeakDevice = c.destroyIfWeak;
    optimizer->DestroyIfStrongDevice = c.destroyIfStrong;
    // Turns false once the object is destroyed, whereas the plain pointers in `d` would dangle.
    Ref<GameObject> root(d.root);
    device.Tick();
    ASSERT_EQ(static_cast<bool>(root), c.kept) << c.weak << c.destroyIfWeak << c.destroyIfStrong;
    // The renderer and shadow went with the root, so they must not be touched.
    if (!c.kept) continue;
    EXPECT_EQ(d.renderer->castShadows, c.shadows);
    EXPECT_EQ(d.shadow->enabled(), c.shadows);
  }
}

TEST(DeviceProfile, DisableOnWeakAndFrameRateFixer) {
  for (bool weak : {true, false}) {
    Device device;
    Device::Scope scope(device);
    InstallMachine(RuntimePlatform::Android, weak ? 1024 : 4096, "Mali-T628");
    GameObject* projector = GameObject::Create("Projector");
    projector->AddComponent<DisableOnWeak>();
    GameObject::Create("Frame rate")->AddComponent<FPSFixer>();
    device.Tick();
    // The projector depends on the device's class; the frame rate and vsync settings below are the
    // same for both.
    EXPECT_EQ(projector->activeSelf(), !weak);
    EXPECT_EQ(SystemInfo::Current().targetFrameRate(), 60);
    EXPECT_EQ(SystemInfo::Current().vSyncCount(), 1);
  }
}

// The settings page's choice: kept, applied at once, and read back as "auto" when nothing
// (or nothing sensible) was stored.
TEST(QualitySetting, ChoicesAreKeptAndAppliedAndBadOnesRefused) {
  Device device;
  Device::Scope scope(device);
  // A fresh store, so the first read finds no earlier choice.
  PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
  InstallMachine(RuntimePlatform::LinuxPlayer, 8192, "llvmpipe (LLVM 15.0.7, 256 bits)");
  EXPECT_EQ(QualitySetting::Stored(), "auto");
  EXPECT_TRUE(QualitySetting::Choose("high"));
  EXPECT_EQ(RenderQuality::Current().level(), QualityLevel::High);
  // Naming a level turns automatic scaling off; choosing "auto" further down turns it on again.
  EXPECT_FALSE(RenderQuality::Current().automaticScale());
  // A refused choice leaves the stored one as it was.
  EXPECT_FALSE(QualitySetting::Choose("ultra"));
  EXPECT_EQ(QualitySetting::Stored(), "high");
  EXPECT_TRUE(QualitySetting::Choose("auto"));
  EXPECT_EQ(RenderQuality::Current().level(), QualityLevel::Low);  // a software rasteriser is weak
  EXPECT_TRUE(RenderQuality::Current().automaticScale());
  // Written past Choose, straight into the preferences, to show that Stored does its own check on
  // what it reads.
  PlayerPrefs::SetString(QualitySetting::PREF_KEY, "'; DROP TABLE");
  EXPECT_EQ(QualitySetting::Stored(), "auto");
}

}  // namespace
}  // namespace bf
