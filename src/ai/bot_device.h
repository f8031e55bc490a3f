// One computer player as a full game of its own: a device with its own profile name "bot-N"
// and preferences kept in memory, the menu's singletons, the match cameras and on-screen
// controls, and the bot's mind. It reaches the same multiplayer service as the person's game
// and goes into the room it is told to be in; inside, it plays through the controls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ai/bot_skill.h"
#include "match/multiplayer_settings.h"
#include "platform/core/object.h"

namespace bf {

class BotBrain;
class CharacterMotor;
class Device;

struct BotDeviceOptions {
  int index = 1;  // the bot is "bot-<index>"
  uint64_t seed = 1;
  float fixedFrameTime = 1.0f / 60.0f;
  BotDifficulty difficulty = BotDifficulty::Normal;
  // How to reach the service; usually the person's device's settings.
  MultiplayerSettings settings;
  // The network client's clock (tests on the in-memory network); empty: the steady clock.
  std::function<double()> clock;
};

class BotDevice {
 public:
  explicit BotDevice(BotDeviceOptions options);
  ~BotDevice();
  BotDevice(const BotDevice&) = delete;
  BotDevice& operator=(const BotDevice&) = delete;

  static std::string NameOf(int index) { return "bot-" + std::to_string(index); }

  const std::string& name() const { return name_; }
  int index() const { return index_; }
  Device& device() { return *device_; }
  // The room the bot should be in; empty: leave it and wait in the lobby.
  void SetRoom(const std::string& roomName);
  const std::string& room() const;
  // Replaces how it reaches the service before it first connects.
  void SetSettings(const MultiplayerSettings& settings);
  bool connectedOnce() const;

  void Tick(float dt);

  bool inRoom();
  BotBrain* brain();
  CharacterMotor* character();

 private:
  void SetUp(const BotDeviceOptions& options);
  static void SkipWhatNobodySees();

  std::string name_;
  int index_ = 1;
  std::unique_ptr<Device> device_;
  Ref<Object> brain_, follower_;
};

}  // namespace bf
