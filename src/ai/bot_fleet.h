// The computer players of a game process: bot devices that reach the same service as the
// person's device and go into its room (or a named one), stepped after the person's device
// every frame, measuring what they cost. Either a fixed number of them, or as many as the room
// wants while the person's device is its master (see room_fill.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot_device.h"
#include "ai/bot_skill.h"
#include "match/multiplayer_settings.h"

namespace bf {

class Device;

struct BotFleetOptions {
  int count = 0;  // a fixed number of bots (when not filling)
  // Fill the room: a few seconds after the person's device stands in a room it is master of,
  // bots come until the room has what its mode wants; one leaves for each person who joins.
  bool fill = false;
  float fillDelay = 1.5f;  // seconds in the room (alone) before the first bots come
  // Replaces what a mode wants (tests); 0: the mode's own number.
  int fillTo = 0;
  // What the bots are called: "bot-N"; "<our player name>-bot-N", so the bots of several games
  // in one room are told apart; or a cartoon first name and "bot-N".
  enum class Names { Plain, AfterPlayer, Cartoon };
  Names names = Names::Plain;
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

  // Creates the fixed bots (at most MAX_BOTS) or gets ready to fill; `player` is the person's
  // device, whose service settings the bots copy once it is connected and whose room they
  // follow.
  void Start(Device& player, const BotFleetOptions& options);
  // Steps every bot by `dt` seconds: call once per frame, after the player's device ticked.
  void Tick(float dt);
  // Disconnects and removes every bot.
  void Stop();

  int size() const { return static_cast<int>(bots_.size()); }
  // Bots standing in the person's room now.
  int inPlayersRoom();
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
  void Fill(float dt);
  void AddBot();
  void RemoveBot();

  Device* player_ = nullptr;
  MultiplayerSettings playerSettings_;
  int nextIndex_ = 1;
  std::string fillRoom_;      // the room the fill timer runs for
  float secondsInRoom_ = 0;   // since the person's device stands in `fillRoom_`
  float surplusSeconds_ = 0;  // how long there have been more bots than wanted
  BotFleetOptions options_;
  std::vector<std::unique_ptr<BotDevice>> bots_;
  Stats stats_;
};

}  // namespace bf
