/*
 * Forwards each static preference call to the one PreferenceStore kept in the current device's
 * state. The store is created on the first access, so even a read can open the profile's file. The
 * results of writes are dropped here; callers that need them go through Store().
 */
#include "platform/prefs/player_prefs.h"

#include "platform/core/device.h"
#include "platform/prefs/preference_store.h"

namespace bf {

namespace {
struct PlayerPrefsState {
  std::unique_ptr<PreferenceStore> store;
};
}  // namespace

PreferenceStore& PlayerPrefs::Store() {
  Device& device = Device::Current();
  auto& state = device.Get<PlayerPrefsState>();
  // OpenProfile yields a store even if the file cannot be used, as it then falls back to memory.
  if (!state.store) state.store = PreferenceStore::OpenProfile(device.options().profile);
  return *state.store;
}

void PlayerPrefs::UseStore(std::unique_ptr<PreferenceStore> store) {
  // References taken earlier from Store() dangle after this. Passing nullptr makes the next access
  // open the profile again.
  Device::Current().Get<PlayerPrefsState>().store = std::move(store);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Flush(); }

}  // namespace bf
