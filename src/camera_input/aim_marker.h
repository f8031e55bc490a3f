// The aim marker in the middle of the match screen: where the cameras' aim rays start; it turns
// red while an enemy is under it. Serves as the cameras' window until the in-match window
// takes that part.
#pragma once

#include "camera_input/camera_input_seams.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class AimMarker : public Component, public ICameraWindow {
 public:
  Color normalColor = Color::white();
  Color highlightColor = Color::FromRGB(0xEB5757);
  bool highlighted = false;

  Vector2 AimScreenPosition() const override;
  void HighlightAim() override;
  void DeHighlightAim() override;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Paint(Color c);
};

}  // namespace bf
