// The player's look sensitivity: a factor on every look drag (touch, mouse, captured pointer),
// kept in the preference store.
#pragma once

namespace bf {

struct LookSensitivity {
  static constexpr const char* PREF_KEY = "LookSensitivity";  // float, 1
  static constexpr float DEFAULT = 1.0f;
  static constexpr float MIN = 0.2f;
  static constexpr float MAX = 3.0f;
  static constexpr float STEP = 0.1f;

  // The stored factor, clamped to MIN..MAX (a stored value out of range or not a number reads
  // as the nearest sound value).
  static float Get();
  static void Set(float value);
  // Moves the factor by `steps` × STEP and stores it; returns the new value.
  static float Change(int steps);
};

}  // namespace bf
