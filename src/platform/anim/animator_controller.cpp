/*
 * Builds an animator's state graph by name and checks it for faults. The Add methods append an
 * entry and hand back a reference for further chaining, without looking for duplicates or dangling
 * names. Links between entries are plain strings, so a transition may name a state that is added
 * later. Validate is therefore meant for a finished graph: it walks parameters, layers, states and
 * transitions through the same Find methods and returns its findings as text, changing nothing.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>
#include <set>

namespace bf {

// Replaces any earlier blend tree of the state rather than adding to it.
AnimatorState& AnimatorState::Blend(const std::string& parameter, std::vector<BlendMotion> motions) {
  blendParameter = parameter;
  blendTree = std::move(motions);
  // Keeps the tree in ascending threshold order whatever order the caller used: 1, 0, 0.5 becomes
  // 0, 0.5, 1. The stable sort leaves clips with equal thresholds in the order given.
  std::stable_sort(blendTree.begin(), blendTree.end(),
                   [](const BlendMotion& a, const BlendMotion& b) { return a.threshold < b.threshold; });
  return *this;
}

// The reference outlives later AddState calls because a deque does not move its elements when it
// grows at the end; a vector would leave it dangling.
AnimatorState& AnimatorControllerLayer::AddState(const std::string& stateName, AnimationClipRef motion) {
  states.push_back({});
  states.back().name = stateName;
  states.back().motion = std::move(motion);
  return states.back();
}

AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(const std::string& destination) {
  anyStateTransitions.push_back({});
  anyStateTransitions.back().destination = destination;
  return anyStateTransitions.back();
}

const AnimatorState* AnimatorControllerLayer::FindState(const std::string& stateName) const {
  int i = StateIndex(stateName);
  return i < 0 ? nullptr : &states[i];
}

// The first match wins, so a second state of the same name can't be reached by name.
int AnimatorControllerLayer::StateIndex(const std::string& stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

namespace {
AnimatorControllerParameter MakeParameter(const std::string& name, AnimatorControllerParameterType type) {
  AnimatorControllerParameter p;
  p.name = name;
  p.type = type;
  return p;
}
}  // namespace

AnimatorController& AnimatorController::AddFloat(const std::string& n, float defaultValue) {
  parameters.push_back(MakeParameter(n, AnimatorControllerParameterType::Float));
  parameters.back().defaultFloat = defaultValue;
  return *this;
}

AnimatorController& AnimatorController::AddInt(const std::string& n, int defaultValue) {
  parameters.push_back(MakeParameter(n, AnimatorControllerParameterType::Int));
  parameters.back().defaultInt = defaultValue;
  return *this;
}

AnimatorController& AnimatorController::AddBool(const std::string& n, bool defaultValue) {
  parameters.push_back(MakeParameter(n, AnimatorControllerParameterType::Bool));
  parameters.back().defaultBool = defaultValue;
  return *this;
}

// Takes no default, so defaultBool stays false.
AnimatorController& AnimatorController::AddTrigger(const std::string& n) {
  parameters.push_back(MakeParameter(n, AnimatorControllerParameterType::Trigger));
  return *this;
}

AnimatorControllerLayer& AnimatorController::AddLayer(const std::string& n, float defaultWeight) {
  layers.push_back({});
  layers.back().name = n;
  layers.back().defaultWeight = defaultWeight;
  return layers.back();
}

const AnimatorControllerParameter* AnimatorController::FindParameter(const std::string& n) const {
  for (auto& p : parameters)
    if (p.name == n) return &p;
  return nullptr;
}

int AnimatorController::LayerIndex(const std::string& n) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == n) return static_cast<int>(i);
  return -1;
}

namespace {

// A float accepts only Greater and Less, an int also Equals and NotEqual; a bool or trigger
// accepts only If and IfNot.
bool ConditionFitsType(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
  using M = AnimatorConditionMode;
  using T = AnimatorControllerParameterType;
  bool truthTest = mode == M::If || mode == M::IfNot;
  if (type == T::Bool || type == T::Trigger) return truthTest;
  if (type == T::Float) return mode == M::Greater || mode == M::Less;
  return !truthTest;  // int
}

// `from` serves only as a label in the messages, which lets any-state transitions pass "Any". One
// transition can add several lines, as a missing destination doesn't stop the check of its
// conditions.
void CheckTransition(const AnimatorController& c, const AnimatorControllerLayer& layer,
                     const AnimatorStateTransition& t, const std::string& from,
                     std::vector<std::string>& out) {
  std::string where = layer.name + "." + from + " -> " + t.destination;
  // The search covers this layer alone, so a state of another layer counts as missing.
  if (!layer.FindState(t.destination)) out.push_back(where + ": no such state");
  for (auto& cond : t.conditions) {
    const AnimatorControllerParameter* p = c.FindParameter(cond.parameter);
    if (!p) {
      out.push_back(where + ": no parameter '" + cond.parameter + "'");
    } else if (!ConditionFitsType(cond.mode, p->type)) {
      out.push_back(where + ": condition does not fit parameter '" + cond.parameter + "'");
    }
  }
}

}  // namespace

std::vector<std::string> AnimatorController::Validate() const {
  std::vector<std::string> out;
  std::set<std::string> names;
  // insert reports false for a name already seen, so a name used three times gives two lines.
  for (auto& p : parameters)
    if (!names.insert(p.name).second) out.push_back("duplicate parameter '" + p.name + "'");
  for (auto& layer : layers) {
    // Fresh for each layer: two layers may both have an "Idle" state.
    std::set<std::string> stateNames;
    for (auto& s : layer.states) {
      if (!stateNames.insert(s.name).second)
        out.push_back("duplicate state '" + layer.name + "." + s.name + "'");
      for (auto& t : s.transitions) CheckTransition(*this, layer, t, s.name, out);
      if (!s.blendTree.empty()) {
        const AnimatorControllerParameter* p = FindParameter(s.blendParameter);
        // A missing parameter and one of another type give the same message.
        if (!p || p->type != AnimatorControllerParameterType::Float)
          out.push_back(layer.name + "." + s.name + ": blend parameter '" + s.blendParameter +
                        "' is no float");
      }
    }
    for (auto& t : layer.anyStateTransitions) CheckTransition(*this, layer, t, "Any", out);
    // An empty default is valid and skips the lookup.
    if (!layer.defaultState.empty() && !layer.FindState(layer.defaultState))
      out.push_back(layer.name + ": no default state '" + layer.defaultState + "'");
  }
  return out;
}

}  // namespace bf
