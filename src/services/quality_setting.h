// The player's drawing-quality choice: "auto" (the default) takes the level from the device's
// class (low on a weak device, medium on a modest graphics chip, high otherwise) and lets the
// render scale follow the frame rate; "low", "medium" and "high" fix the level and its scale.
#pragma once

#include <string>
#include <string_view>

#include "platform/render/render_quality.h"

namespace bf {

class QualitySetting {
 public:
  static constexpr const char* AUTO = "auto";
  // Chips rated below this in the table draw at medium.
  static constexpr int HIGH_QUALITY_CHIP_RATING = 10;

  // The player's choice from the settings page, kept in the preference store.
  static constexpr const char* PREF_KEY = "GraphicsQuality";  // string: auto, low, medium, high

  static bool IsValid(std::string_view choice);
  // The stored choice; "auto" until one was made (or when the stored text is no choice).
  static std::string Stored();
  // Keeps a valid choice and applies it at once; false (nothing kept) for anything else.
  static bool Choose(std::string_view choice);
  static QualityLevel AutomaticLevel();
  // Sets the current device's drawing quality; an unknown choice counts as "auto".
  static void Apply(std::string_view choice);
  // One line for the log: the level, whether the scale is automatic, and why.
  static std::string Describe();
};

}  // namespace bf
