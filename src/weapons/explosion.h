// The fireball of an explosion: each time it appears it starts at full size and shrinks by
// its curve over `duration`; at the end it goes back to its pool, or stays shrunk to nothing
// when it is a part of a larger effect.
#pragma once

#include "platform/anim/animation_clip.h"
#include "platform/core/component.h"

namespace bf {

class Explosion : public Component {
 public:
  AnimationCurve animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
  float duration = 0.5f;
  bool recycleAtEnd = true;

  void Awake() override { fullScale_ = transform()->localScale(); }
  void OnEnable() override;

 private:
  Sequence Shrink();
  Vector3 fullScale_{1, 1, 1};
};

}  // namespace bf
