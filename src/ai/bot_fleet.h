// The computer players of a game process: creates N bot devices that reach the same service as
// the person's device and go into its room (or a named one), and steps them after the person's
// device every frame, measuring what they cost.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot_device.h"
#include "ai/bot_skill.h"

namespace bf {

class Device;

struct BotFleetOptions {
  int count = 0;
  BotDifficulty difficulty = BotDifficulty::Normal;
  // The room the bots go into; empty: whatever room the person's device is in (following it
  // when it changes rooms).
  std::string roomName;
  uint64_t seed = 1;
  float fixedFrameTime = 1.0f / 60.0f;
  // Copy the person's device's service settings once it is connected (off: the bots keep
  // what `customize` gave them).
  bool copyPlayerSettings = true;
  // Adjusts each bot's options before its device is made (tests: transports and clocks).
  std::function<void(BotDeviceOptions&)> customize;
};

class BotFleet {
 public:
  static constexpr int MAX_BOTS = 32;

  BotFleet() = default;
  ~BotFleet();
  BotFleet(const BotFleet&) = delete;
  BotFleet& operator=(const BotFleet&) = delete;

  // Creates the bots (at most MAX_BOTS); `player` is the person's device, whose service
  // settings the bots copy once it is connected and whose room they follow.
  void Start(Device& player, const BotFleetOptions& options);
  // Steps every bot by `dt` seconds: call once per frame, after the player's device ticked.
  void Tick(float dt);
  // Disconnects and removes every bot.
  void Stop();

  int size() const { return static_cast<int>(bots_.size()); }
  BotDevice& bot(int i) { return *bots_.at(static_cast<size_t>(i)); }

  struct Stats {
    long long frames = 0;           // fleet ticks
    double cpuSeconds = 0.0;        // thread CPU time spent ticking bots
    double CpuPerBotFrame() const;  // seconds per bot per frame
  };
  const Stats& stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }

 private:
  void Follow();

  Device* player_ = nullptr;
  BotFleetOptions options_;
  std::vector<std::unique_ptr<BotDevice>> bots_;
  Stats stats_;
};

}  // namespace bf
