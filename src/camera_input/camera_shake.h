// Shakes the main camera when a blast goes off near it: stronger the closer and bigger the
// blast, dying away within half a second. Added after the first- and third-person cameras, it
// shifts the picture once they have placed the camera, and takes the shift back next frame.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/random.h"

namespace bf {

class CameraShake : public Component {
 public:
  static constexpr float REACH = 4;  // blasts shake within this many of their radii
  static constexpr float MAX_OFFSET = 0.35f;
  static constexpr float DECAY = 2.2f;  // strength lost per second

  float strength() const { return strength_; }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  // A blast at `at` reaching `radius`.
  void OnBlast(Vector3 at, float radius);

 private:
  float strength_ = 0;
  RandomSource random_{0x5A4E};  // its own, so shaking leaves the game's draws alone
  Vector3 applied_;
};

}  // namespace bf
