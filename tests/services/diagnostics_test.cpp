// The diagnostic overlays: the frame-rate readout's averaging, extremes and labels, and the
// log console's lines (this device's only, the newest kept).
#include <gtest/gtest.h>

#include <string>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/immediate_gui.h"
#include "services/fps_logger.h"
#include "services/log_listener.h"

namespace bf {
namespace {

// Feeds the frame-rate readout made-up frame times and the log console real log lines, then checks
// the text they show. CountFrame gathers frames until its interval has run out, and only then
// updates the figure and its extremes. The console belongs to the device it was created in, so the
// scope open at the time of a log call decides whether it gets the line.
TEST(FPSLogger, ReadsThirtyAfterHalfASecondOfThirtiethFrames) {
  FPSLogger fps;
  fps.timeLeft = fps.FpsUpdateInterval;
  // Fourteen frames make about 0.467 s, and the fifteenth completes the half second.
  for (int i = 0; i < 14; ++i) fps.CountFrame(1.0f / 30.0f, 1.0f);
  EXPECT_EQ(fps.currnetFPS, 0) << "not yet half a second";
  fps.CountFrame(1.0f / 30.0f, 1.0f);
  EXPECT_EQ(fps.currnetFPS, 30);
  EXPECT_EQ(fps.FpsLine(), "F: 30");
  EXPECT_EQ(fps.frames, 0);
  // Thirty frames of 1/60 s fill one more interval, and the minimum keeps the 30 from before.
  for (int i = 0; i < 30; ++i) fps.CountFrame(1.0f / 60.0f, 1.0f);
  EXPECT_EQ(fps.currnetFPS, 60);
  EXPECT_EQ(fps.minFPS, 30);
  EXPECT_EQ(fps.maxFPS, 60);
  fps.CountFrame(0.0f, 0.0f);  // a paused frame changes nothing
  EXPECT_EQ(fps.frames, 0);
}

TEST(FPSLogger, RunsOnlyWhereThePlayersStorageExists) {
  Device device;
  Device::Scope scope(device);
  auto* fps = GameObject::Create("FPS")->AddComponent<FPSLogger>();
  device.Tick();
  EXPECT_FALSE(fps->enabled());
  EXPECT_EQ(FPSLogger::PingLine(), "P: 0");  // not connected
}

TEST(LogListener, KeepsThisDevicesLinesNewestLast) {
  Device device(DeviceOptions{.name = "ours"});
  Device other(DeviceOptions{.name = "other"});
  LogListener* console = nullptr;
  {
    Device::Scope scope(device);
    console = GameObject::Create("Console")->AddComponent<LogListener>();
    Log::Info("joined room \"bench\"");
    Log::Warn("lost a packet");
  }
  {
    Device::Scope scope(other);
    Log::Info("another device's line");
  }
  EXPECT_EQ(console->logStr, "\njoined room \"bench\"\nlost a packet");
  EXPECT_EQ(console->output, "lost a packet");

  Device::Scope scope(device);
  for (int i = 0; i < LogListener::MAX_LINES + 5; ++i) Log::Info("line " + std::to_string(i));
  EXPECT_EQ(console->lineCount(), LogListener::MAX_LINES);
  EXPECT_EQ(console->logStr.substr(0, 8), "\nline 5\n");
  EXPECT_EQ(console->log.substr(console->log.rfind('\n')), "\nline 204");

  // An inactive console takes no lines, so its last output stays.
  console->gameObject()->SetActive(false);
  Log::Info("while hidden");
  EXPECT_EQ(console->output, "line 204");
}

}  // namespace
}  // namespace bf
