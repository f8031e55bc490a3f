// Typed access to the player's persistent identity and choices: name, selected skin and
// clothing, per-skin weapon, settings toggles, win count and per-weapon values. Every accessor
// reads or writes its preference key directly; nothing is cached.
#pragma once

#include <string>
#include <vector>

#include "data/game_types.h"
#include "platform/core/component.h"

namespace bf {

class StorageController;

struct StorageControllerStatics {
  StorageController* instance = nullptr;
  // The system language as a language code ("ru", "en" ...); empty: read from the environment.
  std::string systemLanguage;
};

class StorageController : public Component {
 public:
  static StorageController* instance();
  static StorageControllerStatics& Statics();

  // Development mode: 9999 coins at every coin-store start, and every room listed unfiltered.
  bool isDevelopmentBuild = false;
  std::vector<std::string> RandomNamesEN{"KoKoKo", "General KoKoKo", "Angry Rooster", "Boss", "Rudy"};
  std::vector<std::string> RandomNamesRU{"Петушок",    "Генерал КоКоКо",    "Сержант Кукареку",
                                         "Злой Петух", "Апасный тип",       "Перелетный Петух",
                                         "Босс",       "Директор курятника"};

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // True while "IsFirstLaunch" is absent or 0; clearing it stores 1.
  static bool IsFirstLaunch();
  static void SetIsFirstLaunch(bool value);
  // Never empty: an empty stored name is replaced by a random one, which is stored.
  static std::string PlayerName();
  static void SetPlayerName(const std::string& value);
  static std::string SelectedPlayer();
  static void SetSelectedPlayer(const std::string& value);
  static std::string SelectedHat();
  static void SetSelectedHat(const std::string& value);
  static std::string SelectedEyes();
  static void SetSelectedEyes(const std::string& value);
  static std::string SelectedSmile();
  static void SetSelectedSmile(const std::string& value);
  static std::string SelectedShoes();
  static void SetSelectedShoes(const std::string& value);
  static int IsVibroAllowed();
  static void SetIsVibroAllowed(int value);
  static bool AutoshootEnabled();
  static void SetAutoshootEnabled(bool value);
  static std::string SelectedArenaId();
  static void SetSelectedArenaId(const std::string& value);
  static std::string SelectedGun();
  static void SetSelectedGun(const std::string& value);
  static int survivalScore();
  // Stores the score only when it beats the stored one.
  static void SetSurvivalScore(int value);
  static int WinsCount();
  static void IncreaseWinsCount();

  static std::string GetPlayerSelectedGun(const std::string& playerId);
  static void SetPlayerSelectedGun(const std::string& playerId, const std::string& gunId);
  static int GetTempWeaponAmmo(const std::string& weaponid);
  static void SetTempWeaponAmmo(const std::string& weaponid, int value);
  static int GetGunUpgradeLevel(const std::string& gunId);
  static void SetGunUpgradeLevel(const std::string& gunId, int level);
  static int GetPlayerTextureIndex(const std::string& playerId);
  static void SetPlayerTextureIndex(const std::string& player, int val);

  // A name drawn uniformly from the list of the system language.
  std::string GetRandoName() const;
  static bool IsSystemLanguageRussian();
};

}  // namespace bf
