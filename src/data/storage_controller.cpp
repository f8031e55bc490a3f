/*
 * Reads and writes the player's choices straight through the preference store, so the static
 * accessors work even when no controller exists. The component itself matters for its lifetime and
 * its name lists: the first one to awake becomes the device's instance and survives scene loads,
 * and later copies destroy themselves. Its Start fills in the vibration default and resets the
 * arena. PlayerName is the one getter that may also write, since it makes up a name when none is
 * stored.
 */
#include "data/storage_controller.h"

#include <cstdlib>
#include <limits>

#include "data/preference_keys.h"
#include "platform/core/device.h"
#include "platform/prefs/player_prefs.h"

namespace bf {

StorageControllerStatics& StorageController::Statics() {
  return Device::Current().Get<StorageControllerStatics>();
}
StorageController* StorageController::instance() { return Statics().instance; }

void StorageController::Awake() {
  StorageControllerStatics& s = Statics();
  // The first controller wins. A later copy must return before touching the instance pointer, or
  // it would replace the one that is kept across scenes.
  if (s.instance && s.instance != this) {
    Device::Current().world().Destroy(gameObject());
    return;
  }
  s.instance = this;
  gameObject()->MarkDontDestroyOnLoad();
}

void StorageController::Start() {
  if (Statics().instance != this) return;  // a later copy on its way out
  // Tests whether the key exists, not its value, so a player who stored 0 keeps it. Until this has
  // run, IsVibroAllowed reads a missing key as 0.
  if (!PlayerPrefs::HasKey(PrefKeys::IsVibroAllowed)) SetIsVibroAllowed(1);
  // Written at every start of the kept controller, so an arena chosen in an earlier session does
  // not carry over.
  SetSelectedArenaId(EnumName(ArenaID::Location1));
}

void StorageController::OnDestroy() {
  // A destroyed duplicate gets here too; the comparison keeps it from clearing the pointer to the
  // surviving controller.
  if (Statics().instance == this) Statics().instance = nullptr;
}

bool StorageController::IsFirstLaunch() { return PlayerPrefs::GetInt(PrefKeys::IsFirstLaunch, 0) == 0; }
void StorageController::SetIsFirstLaunch(bool value) {
  // The stored number is the inverse of the flag, so that a missing key, read as 0, counts as a
  // first launch.
  PlayerPrefs::SetInt(PrefKeys::IsFirstLaunch, value ? 0 : 1);
}

std::string StorageController::PlayerName() {
  std::string name = PlayerPrefs::GetString(PrefKeys::PlayerName, "");
  if (!name.empty()) return name;
  StorageController* self = instance();
  // Without a live controller, a temporary one supplies its built-in name lists.
  name = self ? self->GetRandoName() : StorageController().GetRandoName();
  if (name.empty()) name = "KoKoKo";  // scene data emptied the name lists
  // Stored at once so that the next call returns the same name instead of drawing another.
  SetPlayerName(name);
  return name;
}
void StorageController::SetPlayerName(const std::string& value) {
  PlayerPrefs::SetString(PrefKeys::PlayerName, value);
}

std::string StorageController::SelectedPlayer() {
  return PlayerPrefs::GetString(PrefKeys::SelectedPlayer, "");
}
void StorageController::SetSelectedPlayer(const std::string& value) {
  PlayerPrefs::SetString(PrefKeys::SelectedPlayer, value);
}
std::string StorageController::SelectedHat() { return PlayerPrefs::GetString(PrefKeys::Hat, ""); }
void StorageController::SetSelectedHat(const std::string& value) {
  PlayerPrefs::SetString(PrefKeys::Hat, value);
}
std::string StorageController::SelectedEyes() { return PlayerPrefs::GetString(PrefKeys::Eyes, ""); }
void StorageController::SetSelectedEyes(const std::string& value) {
  PlayerPrefs::SetString(PrefKeys::Eyes, value);
}
std::string StorageController::SelectedSmile() { return PlayerPrefs::GetString(PrefKeys::Smile, ""); }
void StorageController::SetSelectedSmile(const std::string& value) {
  PlayerPrefs::SetString(PrefKeys::Smile, value);
}
std::string StorageController::SelectedShoes() { return PlayerPrefs::GetString(PrefKeys::Shoes, ""); }
void StorageController::SetSelectedShoes(const std::string& value) {
  PlayerPrefs::SetString(PrefKeys::Shoes, value);
}

int StorageController::IsVibroAllowed() { return PlayerPrefs::GetInt(PrefKeys::IsVibroAllowed, 0); }
void StorageController::SetIsVibroAllowed(int value) { PlayerPrefs::SetInt(PrefKeys::IsVibroAllowed, value); }
bool StorageController::AutoshootEnabled() { return PlayerPrefs::GetInt(PrefKeys::Autoshoot, 0) == 1; }
void StorageController::SetAutoshootEnabled(bool value) {
  PlayerPrefs::SetInt(PrefKeys::Autoshoot, value ? 1 : 0);
}
std::string StorageController::SelectedArenaId() {
  return PlayerPrefs::GetString(PrefKeys::SelectedArenaId, "");
}
void StorageController::SetSelectedArenaId(const std::string& value) {
  PlayerPrefs::SetString(PrefKeys::SelectedArenaId, value);
}
std::string StorageController::SelectedGun() { return PlayerPrefs::GetString(PrefKeys::SelectedGun, ""); }
void StorageController::SetSelectedGun(const std::string& value) {
  PlayerPrefs::SetString(PrefKeys::SelectedGun, value);
}

int StorageController::survivalScore() { return PlayerPrefs::GetInt(PrefKeys::SurvivalScore, 0); }
void StorageController::SetSurvivalScore(int value) {
  // An equal score is not rewritten, and a missing record counts as 0, so a first score of 0 or
  // less stores nothing.
  if (value > survivalScore()) PlayerPrefs::SetInt(PrefKeys::SurvivalScore, value);
}
int StorageController::WinsCount() { return PlayerPrefs::GetInt(PrefKeys::MultScore, 0); }
void StorageController::IncreaseWinsCount() {
  int wins = WinsCount();
  // The count stays at the largest int, as adding one more would overflow.
  if (wins < std::numeric_limits<int>::max()) PlayerPrefs::SetInt(PrefKeys::MultScore, wins + 1);
}

std::string StorageController::GetPlayerSelectedGun(const std::string& playerId) {
  return PlayerPrefs::GetString(PrefKeys::SelectedGunOf(playerId), "");
}
void StorageController::SetPlayerSelectedGun(const std::string& playerId, const std::string& gunId) {
  PlayerPrefs::SetString(PrefKeys::SelectedGunOf(playerId), gunId);
}
// The ammunition key is the bare weapon id, while other values add a suffix: for "rifle" the
// ammunition is under "rifle", the upgrade level under "rifle_level" and the ownership flag under
// "rifle_". An id equal to another fixed or derived key would share its entry.
int StorageController::GetTempWeaponAmmo(const std::string& weaponid) {
  return PlayerPrefs::GetInt(PrefKeys::WeaponAmmo(weaponid), 0);
}
void StorageController::SetTempWeaponAmmo(const std::string& weaponid, int value) {
  PlayerPrefs::SetInt(PrefKeys::WeaponAmmo(weaponid), value);
}
int StorageController::GetGunUpgradeLevel(const std::string& gunId) {
  return PlayerPrefs::GetInt(PrefKeys::GunUpgradeLevel(gunId), 0);
}
void StorageController::SetGunUpgradeLevel(const std::string& gunId, int level) {
  PlayerPrefs::SetInt(PrefKeys::GunUpgradeLevel(gunId), level);
}
int StorageController::GetPlayerTextureIndex(const std::string& playerId) {
  return PlayerPrefs::GetInt(PrefKeys::TextureIndex(playerId), 0);
}
void StorageController::SetPlayerTextureIndex(const std::string& player, int val) {
  PlayerPrefs::SetInt(PrefKeys::TextureIndex(player), val);
}

// A language set in the statics takes precedence, and the environment is consulted only when that
// is empty. The first variable that is set and not empty decides, so LC_ALL "en_US" gives false
// even if LANG is "ru_RU".
bool StorageController::IsSystemLanguageRussian() {
  std::string language = Statics().systemLanguage;
  if (language.empty()) {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(var);
      if (value && *value) {
        language = value;
        break;
      }
    }
  }
  // With a start position of 0, rfind can match only at the beginning: "ru" and "ru_RU.UTF-8"
  // pass, "en_ru" does not. The comparison is case-sensitive.
  return language.rfind("ru", 0) == 0;
}

std::string StorageController::GetRandoName() const {
  const auto& names = IsSystemLanguageRussian() ? RandomNamesRU : RandomNamesEN;
  // An empty list has no index to draw, so the empty result is handed back and PlayerName puts its
  // fixed name in its place.
  if (names.empty()) return {};
  return names[Random::Range(0, static_cast<int>(names.size()))];
}

}  // namespace bf
