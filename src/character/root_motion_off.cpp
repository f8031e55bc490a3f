/*
 * Turns the animator's root motion off on entering a state and on again at exit, whatever the
 * setting was before.
 */
#include "character/root_motion_off.h"

#include "platform/anim/animator.h"

namespace bf {

void RootMotionOff::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  animator.applyRootMotion = false;
}

void RootMotionOff::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  animator.applyRootMotion = true;
}

}  // namespace bf
