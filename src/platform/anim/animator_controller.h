// An animator's state graph as data, shared by every animator of a template: parameters,
// layers of states (a clip or a 1D blend of clips each), transitions with parameter
// conditions and exit times, and behaviours attached to states.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/state_machine_behaviour.h"

namespace bf {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If / IfNot test a bool or trigger; Greater, Less, Equals, NotEqual compare a float or int.
struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;
};

struct AnimatorStateTransition {
  std::string destination;  // a state of the same layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;             // normalized time of the source state
  float duration = 0.1f;             // seconds of cross-fade
  float offset = 0.0f;               // normalized start time in the destination
  bool canTransitionToSelf = false;  // any-state transitions only

  // Chainable builders.
  AnimatorStateTransition& When(const std::string& parameter,
                                AnimatorConditionMode mode = AnimatorConditionMode::If,
                                float threshold = 0.0f) {
    conditions.push_back({mode, parameter, threshold});
    return *this;
  }
  AnimatorStateTransition& ExitTime(float normalized) {
    hasExitTime = true;
    exitTime = normalized;
    return *this;
  }
  AnimatorStateTransition& Duration(float seconds) {
    duration = seconds;
    return *this;
  }
  AnimatorStateTransition& Offset(float normalized) {
    offset = normalized;
    return *this;
  }
};

struct BlendMotion {
  AnimationClipRef clip;
  float threshold = 0.0f;
};

using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

struct AnimatorState {
  std::string name;
  AnimationClipRef motion;             // a single clip; may be empty (a state that shows nothing)
  std::string blendParameter;          // with blendTree: the float parameter that mixes its clips
  std::vector<BlendMotion> blendTree;  // sorted by threshold; used instead of `motion` when set
  float speed = 1.0f;
  std::string speedParameter;                       // optional float parameter multiplying `speed`
  std::deque<AnimatorStateTransition> transitions;  // references stay valid while added
  std::vector<BehaviourFactory> behaviours;

  AnimatorStateTransition& AddTransition(const std::string& destination) {
    transitions.push_back({});
    transitions.back().destination = destination;
    return transitions.back();
  }
  AnimatorState& Blend(const std::string& parameter, std::vector<BlendMotion> motions);
  template <class T, class... Args>
  AnimatorState& AddBehaviour(Args... args) {
    behaviours.push_back([args...] { return std::make_unique<T>(args...); });
    return *this;
  }
};

struct AnimatorControllerLayer {
  std::string name;
  float defaultWeight = 1.0f;        // the first layer always weighs 1
  std::string defaultState;          // empty: the first state
  std::deque<AnimatorState> states;  // references stay valid while states are added
  std::deque<AnimatorStateTransition> anyStateTransitions;

  AnimatorState& AddState(const std::string& name, AnimationClipRef motion = nullptr);
  AnimatorStateTransition& AddAnyStateTransition(const std::string& destination);
  const AnimatorState* FindState(const std::string& name) const;
  int StateIndex(const std::string& name) const;  // -1 when missing
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorControllerParameter> parameters;
  std::deque<AnimatorControllerLayer> layers;
  // Channel values where no clip of any layer speaks (a model's rest pose).
  std::map<std::string, float> restPose;

  AnimatorController& AddFloat(const std::string& name, float defaultValue = 0.0f);
  AnimatorController& AddInt(const std::string& name, int defaultValue = 0);
  AnimatorController& AddBool(const std::string& name, bool defaultValue = false);
  AnimatorController& AddTrigger(const std::string& name);
  AnimatorControllerLayer& AddLayer(const std::string& name, float defaultWeight = 1.0f);

  const AnimatorControllerParameter* FindParameter(const std::string& name) const;
  int LayerIndex(const std::string& name) const;  // -1 when missing
  // Empty when the graph is sound; otherwise one line per fault (transitions to missing
  // states, conditions on missing parameters or of the wrong kind, duplicate names).
  std::vector<std::string> Validate() const;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace bf
