// A zombie of zombie survival: a bot that walks on the navigation mesh where the map has one,
// and otherwise straight at its target through its character capsule. Its arms reach forward
// and its legs shuffle as it goes; an attack swings the arms.
#pragma once

#include "ai/bot_controller.h"
#include "ai/limb_swing.h"
#include "platform/core/math.h"

namespace bf {

class CharacterController;
class Transform;

class InvZombie : public BotController {
 public:
  static constexpr float WALK_SPEED = 4.0f;

  Ref<CharacterController> characterController;
  bool useNavMesh = true;
  Vector3 moveDelta;

  void Awake() override;
  void Start() override;
  void Update() override;

 protected:
  void OnDie() override;

 private:
  void WalkWithoutMesh(Vector3 toTarget);
  void Shuffle(float speed);
  LimbSwing limbs_;
  Vector3 lastPosition_;
};

}  // namespace bf
