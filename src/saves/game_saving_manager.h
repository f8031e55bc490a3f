// Saved sandbox worlds on the device: one document per world (the map scene's name, the title
// and every object's catalog identity, position and rotation) and the list of titles, both in
// the preference store. A save writes the document and the list in one transaction, so a crash
// keeps either the old state or the new one. Documents live under their own key prefix;
// documents written under the bare title by earlier versions still load.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "data/game_config_data.h"

namespace bf {

// A saved world read back, or why it could not be.
struct SavedGameRead {
  std::optional<SavedGameInfo> game;  // `items` always present when read
  std::string error;
  bool ok() const { return game.has_value(); }
};

class GameSavingManager {
 public:
  static constexpr const char* TITLES_KEY = "all_game_titles";
  static constexpr const char* SEPARATOR = "|||";
  static constexpr const char* DOCUMENT_PREFIX = "saved_game/";
  static constexpr size_t MAX_TITLE_BYTES = 200;

  // The title of a new save: the typed text, " game_" and the local time as hh:mm:ss on the
  // 12-hour clock.
  static std::string NewTitle(const std::string& typed, const std::tm& localTime);
  static std::string NewTitle(const std::string& typed);
  // Why a title cannot be used, or null.
  static const char* TitleProblem(const std::string& title);

  static std::string WriteDocument(const std::string& sceneName, const std::string& title,
                                   const std::vector<InventoryItemData>& items);
  static SavedGameRead ReadDocument(const std::string& text);

  // Stores the world under `title` and lists the title; false (with `error`) when nothing was
  // stored.
  static bool SaveCurrentGameWithName(const std::string& title, const std::string& sceneName,
                                      const std::vector<InventoryItemData>& items,
                                      std::string* error = nullptr);
  static void AddNewGameTitle(const std::string& title);
  static bool SaveGameInPrefs(const std::string& title, const std::string& json);
  static SavedGameRead GetSavedGame(const std::string& title);
  static void RemoveGame(const std::string& title);
  static std::vector<std::string> GetSavedGamesList();

 private:
  static std::string JoinTitles(const std::vector<std::string>& titles);
};

}  // namespace bf
