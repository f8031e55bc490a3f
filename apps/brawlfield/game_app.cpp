#include "brawlfield/game_app.h"

#include <chrono>
#include <csignal>

#include "brawlfield/frame_pacer.h"
#include "platform/core/device.h"
#include "platform/core/log.h"

namespace bf::app {

namespace {
volatile std::sig_atomic_t stopSignal = 0;
void OnStopSignal(int) { stopSignal = 1; }

uint64_t ChooseSeed(const AppOptions& o) {
  if (o.seed != 0) return o.seed;
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

bool ReachedLimit(const AppOptions& o, Device& device) {
  if (o.frames && device.time().frameCount >= *o.frames) return true;
  if (o.seconds && device.time().time >= *o.seconds - 1e-6) return true;
  return false;
}
}  // namespace

int RunGame(const AppOptions& options) {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  Log::SetLevel(options.logLevel);

  const float headlessDt = options.fixedDt > 0 ? options.fixedDt : 1.0f / 60.0f;
  DeviceOptions deviceOptions{.name = "",
                              .seed = ChooseSeed(options),
                              .fixedFrameTime = headlessDt,
                              .profile = options.profile,
                              .headless = options.headless};
  Device device(deviceOptions);
  Device::Scope scope(device);
  Log::Info("brawlfield " BF_VERSION " starting (" + std::string(options.headless ? "headless" : "windowed") +
            ", profile " + options.profile + ")");

  if (!options.scene.empty() && !device.scenes().LoadNow(options.scene)) return 2;

  FramePacer pacer(headlessDt);
  while (!stopSignal && !device.quitRequested() && !ReachedLimit(options, device)) {
    float dt = options.fixedDt > 0 || options.headless ? headlessDt : pacer.MeasureFrame();
    device.Tick(dt);
    if (options.headless && !options.unpaced) pacer.WaitForNextFrame();
  }
  Log::Info("brawlfield stopping after " + std::to_string(device.time().frameCount) + " frames");
  return 0;
}

}  // namespace bf::app
