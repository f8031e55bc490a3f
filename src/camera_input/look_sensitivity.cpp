#include "camera_input/look_sensitivity.h"

#include <cmath>

#include "platform/core/device.h"
#include "platform/core/math.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"

namespace bf {

namespace {

float Sound(float v) {
  return std::isfinite(v) ? Mathf::Clamp(v, LookSensitivity::MIN, LookSensitivity::MAX)
                          : LookSensitivity::DEFAULT;
}

}  // namespace

// The look controls ask every frame; the store is read again only after something changed in it.
float LookSensitivity::Get() {
  struct Read {
    const PreferenceStore* store = nullptr;
    uint64_t revision = 0;
    float value = DEFAULT;
  };
  Read& last = Device::Current().Get<Read>();
  const PreferenceStore& store = PlayerPrefs::Store();
  if (last.store != &store || last.revision != PreferenceStore::revision()) {
    last.value = Sound(store.GetFloat(PREF_KEY, DEFAULT));
    last.store = &store;
    last.revision = PreferenceStore::revision();
  }
  return last.value;
}

void LookSensitivity::Set(float value) { PlayerPrefs::SetFloat(PREF_KEY, Sound(value)); }

float LookSensitivity::Change(int steps) {
  // Rounded to the step so repeated presses land on tidy values.
  float v = std::round((Get() + steps * STEP) / STEP) * STEP;
  Set(v);
  return Get();
}

}  // namespace bf
