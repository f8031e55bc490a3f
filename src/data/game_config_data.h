// Match configuration kept across scenes (match length, the saved sandbox game to restore) and
// the player configuration handed to a match. One of each per device.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/game_types.h"
#include "platform/core/math.h"

namespace bf {

// The saved form of one sandbox object.
struct InventoryItemData {
  uint8_t categoryId = 0;
  uint8_t id = 0;
  std::string templateName;
  Vector3 pos;
  Vector3 rot;  // Euler degrees
};

// A saved sandbox game on its way to the match.
struct SavedGameInfo {
  std::string gameTitle;
  std::string sceneName;
  // Present when the match must restore these objects; cleared when the match scene goes.
  std::optional<std::vector<InventoryItemData>> items;
};

struct GameConfigData {
  static constexpr double DEFAULT_LEVEL_DURATION = 220.0;
  ArenaID arenaID = ArenaID::Location1;           // not consulted
  double levelDuration = DEFAULT_LEVEL_DURATION;  // seconds
  SavedGameInfo savedGame;

  // The current device's configuration.
  static GameConfigData& Current();
};

struct PlayerConfigData {
  std::string SelectedSkinIndex;  // the selected skin's shop id at match start

  static PlayerConfigData& Current();
};

}  // namespace bf
