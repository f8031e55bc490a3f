// Behaviour attached to an animator state: told when the state is entered, updated and left.
#pragma once

#include <string>

namespace bf {

class Animator;

// Where a layer is in one of its states.
struct AnimatorStateInfo {
  bool valid = false;
  std::string layer;
  std::string name;             // the state's own name, e.g. "Attack"
  std::string fullPath;         // layer and state, e.g. "TopMovement.Attack"
  float normalizedTime = 0.0f;  // lengths of the state played; grows past 1 (loops count)
  float length = 0.0f;          // seconds of one play at speed 1
  float speed = 1.0f;
  bool loop = false;
  // Matches the state's own name or its full path.
  bool IsName(const std::string& n) const { return valid && (n == name || n == fullPath); }
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

}  // namespace bf
