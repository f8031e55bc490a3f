/*
 * Rewrites one bone's angles in late update, so the wanted pose replaces the animated one.
 */
#include "character/bone_rotation.h"

#include "platform/core/transform.h"

namespace bf {

void BoneRotation::LateUpdate() {
  if (!bone) return;
  if (isLocal)
    bone->SetLocalEulerAngles(wantedRotation);
  else
    bone->SetEulerAngles(wantedRotation);
}

}  // namespace bf
