// A flat shadow under an object: after every frame it is laid on the ground found by a short
// line straight down (keeping its orientation), or switched off when there is no ground near.
#pragma once

#include "platform/core/component.h"

namespace bf {

class MeshRenderer;

class ShadowPlane : public Component {
 public:
  static constexpr float RAY_START_ABOVE = 0.1f;
  static constexpr float RAY_LENGTH_BELOW = 10.0f;
  static constexpr float LIFT_ABOVE_GROUND = 0.02f;

  MeshRenderer* shadowPlane = nullptr;  // the object's own renderer, found at start
  int shadowPlaneLayers = ~0;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace bf
