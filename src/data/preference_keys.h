// Every key the game keeps in the preference store, in one place. Values are 32-bit integers or
// strings (booleans as 0/1). Keys of different owners share one namespace.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace bf {

struct PrefKeys {
  // Player storage and coins.
  static constexpr const char* Currency = "Currency";                // int, -1 = never initialised
  static constexpr const char* PlayerExp = "PlayerExp";              // int, 0
  static constexpr const char* IsFirstLaunch = "IsFirstLaunch";      // int, 0 = first launch (inverted)
  static constexpr const char* PlayerName = "PlayerName";            // string, ""
  static constexpr const char* SelectedPlayer = "SelectedPlayer";    // string: skin shop id
  static constexpr const char* Hat = "Hat";                          // string
  static constexpr const char* Eyes = "Eyes";                        // string
  static constexpr const char* Smile = "Smile";                      // string
  static constexpr const char* Shoes = "Shoes";                      // string
  static constexpr const char* MultScore = "mult_score";             // int: multiplayer wins
  static constexpr const char* SurvivalScore = "survival_score";     // int: best zombie score
  static constexpr const char* SelectedGun = "SelectedGun";          // string
  static constexpr const char* IsVibroAllowed = "IsVibroAllowed";    // int, 1 once storage started
  static constexpr const char* Autoshoot = "Autoshoot";              // int, 0
  static constexpr const char* SelectedArenaId = "SelectedArenaId";  // string, "Location1"
  static constexpr const char* TotalKills = "TotalKills";            // int: our kills in every match
  static constexpr const char* Language = "Language";                // string: "en", "ru"; "" = the system's
  // Saved games, new-game banner and review prompt.
  static constexpr const char* AllGameTitles = "all_game_titles";  // titles joined by TitleSeparator
  static constexpr const char* TitleSeparator = "|||";
  static constexpr const char* HasTriedPrefix = "HasTried";
  static constexpr const char* MenuLaunchesCount = "MenuLaunchesCount";
  static constexpr const char* NeverAskRate = "NeverAskRate";

  // Keys derived from ids.
  static std::string Bought(const std::string& shopId) { return shopId + "_"; }  // int, 1 = bought
  static std::string SelectedGunOf(const std::string& skinId) { return skinId + "_gun"; }
  static std::string WeaponAmmo(const std::string& weaponId) { return weaponId; }
  static std::string GunUpgradeLevel(const std::string& gunId) { return gunId + "_level"; }
  static std::string TextureIndex(const std::string& skinId) { return skinId + "TextureIndex"; }
  static std::string HasTried(const std::string& gameId) { return HasTriedPrefix + gameId; }
  // A saved game is stored under its bare title.
  static std::string SavedGame(const std::string& title) { return title; }

  // The keys with a fixed name.
  static constexpr std::array<std::string_view, 21> Fixed = {
      Currency,       PlayerExp,  IsFirstLaunch,   PlayerName,    SelectedPlayer,    Hat,
      Eyes,           Smile,      Shoes,           MultScore,     SurvivalScore,     SelectedGun,
      IsVibroAllowed, Autoshoot,  SelectedArenaId, AllGameTitles, MenuLaunchesCount, NeverAskRate,
      HasTriedPrefix, TotalKills, Language};
};

}  // namespace bf
