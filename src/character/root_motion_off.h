// A behaviour on animator states during which the animator stops applying root motion; it is
// applied again when the state is left.
#pragma once

#include "platform/anim/state_machine_behaviour.h"

namespace bf {

class RootMotionOff : public StateMachineBehaviour {
 public:
  float ColliderTestTime = 0.0f;  // carried with the state; not read

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace bf
