/*
 * Turns a quality word into settings on the current device's RenderQuality. Choose checks the
 * word, stores it and hands it to Apply, which fixes the named level or falls back on
 * AutomaticLevel. Apply itself stores nothing, and Describe reads the result back from the same
 * RenderQuality.
 */
#include "services/quality_setting.h"

#include "platform/prefs/player_prefs.h"
#include "platform/services/system_info.h"
#include "services/device_profile.h"

namespace bf {

bool QualitySetting::IsValid(std::string_view choice) {
  return choice == AUTO || RenderQuality::ParseLevel(choice).has_value();
}

std::string QualitySetting::Stored() {
  std::string choice = PlayerPrefs::GetString(PREF_KEY, AUTO);
  return IsValid(choice) ? choice : AUTO;
}

bool QualitySetting::Choose(std::string_view choice) {
  if (!IsValid(choice)) return false;
  PlayerPrefs::SetString(PREF_KEY, std::string(choice));
  Apply(choice);
  return true;
}

QualityLevel QualitySetting::AutomaticLevel() {
  // The weak-device test comes first, so such a device gets low however its graphics chip is
  // rated.
  if (DeviceProfile::isWeakDevice()) return QualityLevel::Low;
  if (!DeviceProfile::HighPerfomanceVideoChip(HIGH_QUALITY_CHIP_RATING)) return QualityLevel::Medium;
  return QualityLevel::High;
}

void QualitySetting::Apply(std::string_view choice) {
  RenderQuality& quality = RenderQuality::Current();
  // A word that names no level leaves `fixed` empty; that one test both turns the automatic scale
  // on and picks the device's own level.
  auto fixed = RenderQuality::ParseLevel(choice);
  quality.SetAutomaticScale(!fixed);
  quality.SetLevel(fixed ? *fixed : AutomaticLevel());
}

std::string QualitySetting::Describe() {
  const RenderQuality& quality = RenderQuality::Current();
  std::string text = std::string("drawing quality ") + RenderQuality::LevelName(quality.level());
  if (quality.automaticScale())
    text += " (automatic: " + std::string(DeviceProfile::isWeakDevice() ? "weak device" : "device") +
            " with " + SystemInfo::Current().graphicsDeviceName() + ", " +
            std::to_string(SystemInfo::Current().systemMemorySize()) +
            " MB; the 3D view scales to hold the frame rate)";
  return text;
}

}  // namespace bf
