/*
 * Animates arms and legs from one running phase. Step advances it once a frame, then PoseLegs and
 * PoseArms turn its sine into local pitches for the parts found by name, skipping missing ones.
 */
#include "ai/limb_swing.h"

#include <algorithm>
#include <cmath>

#include "content/model_kit.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace bf {

namespace {
constexpr float LEG_SWING = 30.0f;
constexpr float ATTACK_RATE = 9.0f;
constexpr float IDLE_RATE = 2.5f;
constexpr float PACE_RATE = 1.6f;
constexpr float IDLE_ARM_SWAY = 6.0f;
}  // namespace

void LimbSwing::Step(float dt, float speed, bool attacking) {
  // In radians: at speed 4 the rate is 2.5 + 4 * 1.6 = 8.9 a second, while an attack runs at 9
  // whatever the speed.
  phase += dt * (attacking ? ATTACK_RATE : IDLE_RATE + speed * PACE_RATE);
}

void LimbSwing::PoseLegs(GameObject& root, float speed, float topSpeed) const {
  // Speed 2 of a top speed 4 swings up to 15 degrees; beyond top speed it stays at 30, and a top
  // speed of 0 keeps the legs still.
  float swing = std::sin(phase) * std::min(1.0f, topSpeed > 0 ? speed / topSpeed : 0.0f) * LEG_SWING;
  for (auto [name, sign] : {std::pair{"LeftLeg", 1.0f}, std::pair{"RightLeg", -1.0f}})
    if (GameObject* leg = content::FindDeep(root, name))
      leg->transform()->SetLocalEulerAngles({sign * swing, 0, 0});
}

void LimbSwing::PoseArms(GameObject& root, float reach, float chop, bool attacking, bool alternate) const {
  float s = std::sin(phase);
  for (auto [name, sign] : {std::pair{"LeftArm", 1.0f}, std::pair{"RightArm", -1.0f}}) {
    // With reach 85 and chop 35, a joint swipe moves both arms between -50 and -120 degrees. When
    // alternating, the clamp at 0 leaves one arm at -85 while the other goes out to -120.
    float swing = attacking ? (alternate ? std::max(0.0f, s * sign) : s) * chop
                            : std::sin(phase * 0.5f) * IDLE_ARM_SWAY;
    if (GameObject* arm = content::FindDeep(root, name))
      arm->transform()->SetLocalEulerAngles({-reach - (alternate ? swing : -swing), 0, 0});
  }
}

}  // namespace bf
