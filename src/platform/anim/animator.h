// The animator: runs a state graph (AnimatorController) on an object. Parameters drive
// transitions; layers play states (e.g. "TopMovement.Attack" over the legs of the base layer)
// with cross-fades; clips raise events that call named operations on the object
// (AnimationEvents); the blended pose channels are read by the procedural model.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/state_machine_behaviour.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

struct AnimatorTransitionInfo {
  bool valid = false;
  std::string destination;      // full path of the state faded to
  float normalizedTime = 0.0f;  // 0 … 1 through the fade
  float duration = 0.0f;        // seconds
};

class Animator : public Component {
 public:
  // Play and CrossFade without a start time: a state that already plays keeps its time.
  static constexpr float kKeepTime = -Mathf::Infinity;

  Animator() = default;
  explicit Animator(AnimatorControllerRef controller);
  // Copies the settings and the graph; the copy starts in the default states.
  Animator(const Animator& other);
  ~Animator() override;

  float speed = 1.0f;           // playback rate of every layer
  bool applyRootMotion = true;  // a flag for movers; the clips carry no root motion

  // Installs a graph: parameters take their defaults and each layer enters its default state.
  // Called while the animator runs its events, it takes effect right after.
  void SetController(AnimatorControllerRef controller);
  const AnimatorController* controller() const { return controller_.get(); }
  // Back to the defaults of the graph.
  void Rebind() { SetController(controller_); }

  // Parameters. An unknown name or a wrong kind is logged once and ignored (reads give 0).
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  // A trigger stays set until a transition that tests it is taken, or until reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const { return params_.find(name) != params_.end(); }

  // States by name: "State" (searched in `layer`, or in every layer from the first) or
  // "Layer.State". An unknown state is logged and changes nothing.
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = kKeepTime);
  // Fades from what the layer shows to the state over `durationSeconds`.
  void CrossFade(const std::string& stateName, float durationSeconds, int layer = -1,
                 float normalizedTime = kKeepTime);
  bool HasState(int layer, const std::string& stateName) const;

  // During a cross-fade the current state is the one faded from and the next the one faded to.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;

  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(const std::string& layerName) const;
  std::string GetLayerName(int layer) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // The blended pose after the last step: every channel of the playing clips and the rest pose.
  const AnimationPose& pose() const { return pose_; }
  float GetChannel(std::string_view channel, float fallback = 0.0f) const {
    return pose_.Get(channel, fallback);
  }

  std::vector<StateMachineBehaviour*> behaviours() const;
  template <class T>
  T* GetBehaviour() const {
    for (StateMachineBehaviour* b : behaviours())
      if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
  }

  // One step of `deltaTime` seconds (scaled by `speed`); the per-frame hook calls it.
  void Advance(float deltaTime);
  void Update() override;

 private:
  struct Playback {
    const AnimatorState* state = nullptr;
    double normalized = 0.0;
    double previous = 0.0;
    bool fresh = true;     // events at the start time not raised yet
    bool entered = false;  // behaviours told of the entry
  };
  struct LayerRuntime {
    Playback current;
    Playback next;
    bool fading = false;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    float weight = 1.0f;
    unsigned generation = 0;  // bumped whenever the layer is sent to another state
  };
  struct Param {
    AnimatorControllerParameterType type;
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct Contribution {
    const AnimationClip* clip;
    float clipTime;
    float weight;
  };

  void Install();
  Param* Slot(std::string_view name, AnimatorControllerParameterType type, bool reading) const;
  bool Resolve(const std::string& stateName, int layerHint, int& layer, const AnimatorState*& state) const;
  float StateLength(const AnimatorState& s) const;
  bool StateLoops(const AnimatorState& s) const;
  float StateSpeed(const AnimatorState& s) const;
  // The (at most two) clips of a blend tree the blend parameter mixes now, in tree order.
  struct BlendPick {
    size_t first = 0, second = 0;
    float firstWeight = 1.0f, secondWeight = 0.0f;
  };
  BlendPick PickBlend(const AnimatorState& s) const;
  const AnimationClip* DominantClip(const AnimatorState& s) const;
  AnimatorStateInfo Info(int layer, const Playback& p) const;

  void AdvanceLayer(int layer, float dt);
  void AdvancePlayback(Playback& p, float dt, std::vector<AnimationEvent>& fired);
  void EnterPending(int layer);
  void Exit(int layer, Playback& p);
  void FinishFade(int layer);
  void EvaluateTransitions(int layer);
  bool TransitionReady(const AnimatorStateTransition& t, const Playback& p) const;
  bool ConditionHolds(const AnimatorCondition& c) const;
  void TakeTransition(int layer, const AnimatorStateTransition& t);
  void BeginState(int layer, const AnimatorState* state, float fadeSeconds, float normalizedStart);
  void ForBehaviours(const AnimatorState* state, const std::function<void(StateMachineBehaviour&)>& fn);

  void EvaluatePose();
  void AddContributions(const Playback& p, float weight, std::vector<Contribution>& out) const;
  void BlendLayer(const LayerRuntime& layer);

  AnimatorControllerRef controller_;
  AnimatorControllerRef pendingController_;
  bool hasPendingController_ = false;
  int advancing_ = 0;
  std::vector<LayerRuntime> layers_;
  // Looked up by a name of any string kind without copying it.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  mutable std::unordered_map<std::string, Param, NameHash, std::equal_to<>> params_;
  mutable std::set<std::string, std::less<>> warned_;  // unknown names already logged
  std::map<const AnimatorState*, std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
  AnimationPose pose_;
  std::vector<Contribution> contributions_;  // of the layer being blended
};

}  // namespace bf
