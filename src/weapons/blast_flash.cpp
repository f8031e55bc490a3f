/*
 * Runs a light's intensity from a sequence begun on each enable; without a Light nothing starts.
 */
#include "weapons/blast_flash.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/light.h"

namespace bf {

void BlastFlash::Awake() { light_ = GetComponent<Light>(); }

void BlastFlash::OnEnable() {
  if (light_) StartSequence(Glow());
}

Sequence BlastFlash::Glow() {
  for (float t = 0; flicker || t < fade; t += Time::deltaTime()) {
    // The two sines multiply to between -1 and 1, so the wave stays within 0.5 to 1.
    float wave = 0.75f + 0.25f * std::sin(t * 23.0f) * std::sin(t * 7.0f);
    light_->intensity = flicker ? intensity * wave : intensity * (1 - t / fade);
    co_await WaitFrame{};
  }
  light_->intensity = 0;
}

}  // namespace bf
