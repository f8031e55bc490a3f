// One set of third-person camera values (distance, pitch limits, shoulder pivot) for one of the
// two third-person modes, and the list of them a character or a weapon carries. Header-only so
// that characters and weapons can hold the list without linking the cameras.
#pragma once

#include <vector>

#include "data/game_types.h"
#include "platform/core/component.h"

namespace bf {

struct TPSCamSettings {
  float normalDistanceFromPivotToCamera = 1.0f;  // 0: an entry that overrides nothing
  float maxTopAng = 75.0f;                       // pivot pitch limit looking down (degrees)
  float maxBottompAng = -85.0f;                  // pivot pitch limit looking up (degrees)
  float pivotShoulderLength = 0.9f;
  float pivotHeight = 1.58f;
  float pivotXAngle = 3.28f;
  float camDistanceSpeed = 3.0f;  // smoothing time of the collision distance (seconds)
  CamMode mode = CamMode::TPSnormal;
};

using TPSCamSettingsArray = std::vector<TPSCamSettings>;

// The first entry of `list` with `mode`, or null.
inline const TPSCamSettings* FindCamSettings(const TPSCamSettingsArray& list, CamMode mode) {
  for (const TPSCamSettings& s : list)
    if (s.mode == mode) return &s;
  return nullptr;
}

// The settings in force while a weapon is drawn: the defaults, each entry replaced by the
// weapon's entry of the same mode when that entry overrides (non-zero distance).
inline TPSCamSettingsArray MergeCamSettings(const TPSCamSettingsArray& defaults,
                                            const TPSCamSettingsArray& weapon) {
  TPSCamSettingsArray out = defaults;
  for (TPSCamSettings& entry : out)
    for (const TPSCamSettings& w : weapon)
      if (w.mode == entry.mode && w.normalDistanceFromPivotToCamera != 0.0f) {
        entry = w;
        break;
      }
  return out;
}

// The values a character carries when its template has none of its own: a roomy normal view
// and a near view over the right shoulder, both high enough that the character stays left of
// and below the crosshair, clear of the ammunition counter. The view pitches down by twice
// `pivotXAngle` (the base pitch and the pitch read back at start).
inline TPSCamSettingsArray DefaultCharacterCamSettings() {
  TPSCamSettings normal;
  normal.normalDistanceFromPivotToCamera = 6.5f;
  normal.pivotShoulderLength = 1.3f;
  normal.pivotHeight = 2.1f;
  normal.pivotXAngle = 6.0f;
  normal.mode = CamMode::TPSnormal;
  TPSCamSettings nearView;
  nearView.normalDistanceFromPivotToCamera = 5.0f;
  nearView.pivotShoulderLength = 1.5f;
  nearView.pivotHeight = 1.8f;
  nearView.pivotXAngle = 5.5f;
  nearView.mode = CamMode::TPSnear;
  return {normal, nearView};
}

class TPSCamSettingsList : public Component {
 public:
  TPSCamSettingsArray camSettingsList;
};

}  // namespace bf
