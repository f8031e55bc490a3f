// The light of a blast or a fire: a point light that flares when the effect appears and fades
// out over `fade` seconds (a fire flickers for as long as it burns instead).
#pragma once

#include "platform/core/component.h"

namespace bf {

class Light;

class BlastFlash : public Component {
 public:
  float intensity = 4;
  float fade = 0.35f;
  bool flicker = false;  // a fire: keeps burning, wavering, until its effect is recycled

  void Awake() override;
  void OnEnable() override;

 private:
  Sequence Glow();
  Light* light_ = nullptr;
};

}  // namespace bf
