// Where the cameras and the touch controls reach the modules around them that may not be
// there: the in-match window (aim marker, highlight, camera-mode HUD) and the character's
// grenade throw. Each module registers itself here when it exists; a null entry is skipped.
#pragma once

#include "platform/core/math.h"

namespace bf {

// The in-match window as the cameras see it.
class ICameraWindow {
 public:
  virtual ~ICameraWindow() = default;
  // Screen position (pixels, origin bottom-left) of the aim marker; the aim rays start there.
  virtual Vector2 AimScreenPosition() const = 0;
  virtual void HighlightAim() {}
  virtual void DeHighlightAim() {}
  virtual void OnEnterFPSCameraMode() {}
  virtual void OnEnterTPSCameraMode() {}
  virtual void OnEnterSniperMode(bool /*enter*/) {}
};

struct CameraInputSeams {
  ICameraWindow* gameWindow = nullptr;

  // The current device's seams.
  static CameraInputSeams& Current();
  // The aim marker's screen position: the window's, or the middle of the screen.
  static Vector2 AimScreenPosition();
};

}  // namespace bf
