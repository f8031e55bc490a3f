#include "camera_input/look_sensitivity.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/prefs/player_prefs.h"

namespace bf {

namespace {

float Sound(float v) {
  return std::isfinite(v) ? Mathf::Clamp(v, LookSensitivity::MIN, LookSensitivity::MAX)
                          : LookSensitivity::DEFAULT;
}

}  // namespace

float LookSensitivity::Get() { return Sound(PlayerPrefs::GetFloat(PREF_KEY, DEFAULT)); }

void LookSensitivity::Set(float value) { PlayerPrefs::SetFloat(PREF_KEY, Sound(value)); }

float LookSensitivity::Change(int steps) {
  // Rounded to the step so repeated presses land on tidy values.
  float v = std::round((Get() + steps * STEP) / STEP) * STEP;
  Set(v);
  return Get();
}

}  // namespace bf
