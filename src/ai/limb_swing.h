// The walk and the blows of a cartoon body driven by code instead of an animator (zombies and
// bodyguards): the legs swing with the pace, the arms chop while attacking.
#pragma once

namespace bf {

class GameObject;

struct LimbSwing {
  float phase = 0.0f;

  // Advances the swing by `dt` for a body moving at `speed` units a second.
  void Step(float dt, float speed, bool attacking);
  // Swings the legs (degrees forward of the left one) in step with the pace.
  void PoseLegs(GameObject& root, float speed, float topSpeed) const;
  // Both arms pitched `reach` degrees forward; while attacking they chop `chop` degrees, in
  // turns when `alternate` (punches) or together (a zombie's swipe).
  void PoseArms(GameObject& root, float reach, float chop, bool attacking, bool alternate) const;
};

}  // namespace bf
