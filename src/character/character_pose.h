// Poses the procedural character body from its animator every frame: legs, arms, the whole
// body's fall and height, and the worn shoes, which follow the feet. Sits on the body's model
// object next to the animator, added after it so that it reads this frame's pose. A device
// nobody looks at (a computer player's) poses only the body, which carries the hit boxes and
// the gun; the limbs and shoes hold whatever pose they had.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class Animator;
class AnimationPose;
class Transform;

class CharacterPose : public Component {
 public:
  Animator* animator = nullptr;  // the model's own when not set

  // Applies a pose to the bones now (the per-frame hook applies the animator's).
  void Apply(const AnimationPose& pose);
  // Looks the bones up again (after clothing pieces were added or removed).
  void FindBones();

  void Awake() override;
  void Update() override;

 private:
  struct Bone {
    Transform* t = nullptr;
    Vector3 restEuler;
  };
  // A drawn part of a shoe piece and the leg whose pitch it follows.
  struct ShoePart {
    Transform* t = nullptr;
    Vector3 restPosition;
    Quaternion restRotation;
    int side = 0;  // -1 left, 1 right
  };
  static void Turn(const Bone& bone, float pitch);
  static void Turn(const Bone& bone, float pitch, float yaw);
  void CollectShoeParts();
  void PoseBody(const AnimationPose& pose);
  void PoseLimbs(const AnimationPose& pose);
  void PoseShoes();

  Bone leftLeg_, rightLeg_, leftArm_, rightArm_;
  Transform* model_ = nullptr;
  Transform* shoes_ = nullptr;
  Vector3 modelRestPosition_;
  std::vector<ShoePart> shoeParts_;
};

}  // namespace bf
