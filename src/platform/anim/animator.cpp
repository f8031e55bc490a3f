/*
 * Runs one state machine per controller layer and blends the clips of their states into a single
 * pose. SetController builds the runtime data; each Advance then takes the layers in order through
 * pending enter calls, play time and fades, clip events, behaviour updates and transitions, and
 * works out the pose at the end. The parameters are shared by the layers. Handlers and behaviours
 * may call back into the animator, so a layer's generation shows that it was sent elsewhere, and a
 * controller set during a step waits until the step is over.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_events.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace bf {

using ParamType = AnimatorControllerParameterType;

Animator::Animator(AnimatorControllerRef controller) { SetController(std::move(controller)); }

// The copy starts the same controller afresh: parameters are back at their defaults, layers in
// their default states, and the behaviours are new instances.
Animator::Animator(const Animator& other)
    : Component(other), speed(other.speed), applyRootMotion(other.applyRootMotion) {
  SetController(other.controller_);
}

Animator::~Animator() = default;

void Animator::SetController(AnimatorControllerRef controller) {
  // Replacing layers_ and behaviours_ during a step would pull them from under the loops running
  // over them, so the controller is parked for Advance to install. A separate flag is needed
  // because null is also a controller one can set.
  if (advancing_ > 0) {
    pendingController_ = std::move(controller);
    hasPendingController_ = true;
    return;
  }
  controller_ = std::move(controller);
  Install();
}

void Animator::Install() {
  layers_.clear();
  params_.clear();
  behaviours_.clear();
  pose_.Clear();
  if (!controller_) return;
  for (auto& p : controller_->parameters)
    params_[p.name] = Param{p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
  for (size_t i = 0; i < controller_->layers.size(); ++i) {
    const AnimatorControllerLayer& layer = controller_->layers[i];
    LayerRuntime rt;
    // The bottom layer starts at full weight whatever its defaultWeight, and SetLayerWeight
    // refuses to change it.
    rt.weight = i == 0 ? 1.0f : layer.defaultWeight;
    rt.current.state = layer.defaultState.empty() ? (layer.states.empty() ? nullptr : &layer.states.front())
                                                  : layer.FindState(layer.defaultState);
    layers_.push_back(rt);
    // Behaviours are keyed by the address of the state inside the controller, so those states must
    // stay in place while it is installed. Calling make() gives this animator instances of its
    // own.
    for (const AnimatorState& s : layer.states)
      for (auto& make : s.behaviours) behaviours_[&s].push_back(make());
  }
  EvaluatePose();
}

// ---- parameters ----

Animator::Param* Animator::Slot(std::string_view name, ParamType type, bool reading) const {
  auto it = params_.find(name);
  // A trigger may be read as a bool but not written by SetBool. On a miss the result is null, so
  // setters do nothing and getters give 0 or false; the warning comes once per name.
  bool fits =
      it != params_.end() && (it->second.type == type ||
                              (type == ParamType::Bool && it->second.type == ParamType::Trigger && reading));
  if (fits) return &it->second;
  if (warned_.insert(std::string(name)).second)
    Log::Warn("animator" + (gameObject() ? " of '" + gameObject()->name() + "'" : std::string()) +
              ": parameter '" + std::string(name) +
              (it == params_.end() ? "' does not exist" : "' is of another kind"));
  return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Param* p = Slot(name, ParamType::Float, false)) p->f = value;
}
float Animator::GetFloat(std::string_view name) const {
  Param* p = Slot(name, ParamType::Float, true);
  return p ? p->f : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = Slot(name, ParamType::Bool, false)) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
  Param* p = Slot(name, ParamType::Bool, true);
  return p && p->b;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Param* p = Slot(name, ParamType::Int, false)) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  Param* p = Slot(name, ParamType::Int, true);
  return p ? p->i : 0;
}
void Animator::SetTrigger(std::string_view name) {
  // The trigger stays up until a transition conditioned on it is taken, or until ResetTrigger or a
  // new controller clears it.
  if (Param* p = Slot(name, ParamType::Trigger, false)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = Slot(name, ParamType::Trigger, false)) p->b = false;
}

// ---- states ----

bool Animator::Resolve(const std::string& stateName, int layerHint, int& layer,
                       const AnimatorState*& state) const {
  if (!controller_) return false;
  // "Base.Run" means state Run on layer Base, cut at the first dot. If that finds nothing, the
  // whole text is tried as a plain state name, lowest layer first. A negative hint allows any
  // layer.
  size_t dot = stateName.find('.');
  if (dot != std::string::npos) {
    int li = controller_->LayerIndex(stateName.substr(0, dot));
    if (li >= 0 && (layerHint < 0 || layerHint == li)) {
      if (const AnimatorState* s = controller_->layers[li].FindState(stateName.substr(dot + 1))) {
        layer = li;
        state = s;
        return true;
      }
    }
  }
  for (int li = 0; li < layerCount(); ++li) {
    if (layerHint >= 0 && li != layerHint) continue;
    if (const AnimatorState* s = controller_->layers[li].FindState(stateName)) {
      layer = li;
      state = s;
      return true;
    }
  }
  return false;
}

bool Animator::HasState(int layer, const std::string& stateName) const {
  int li = 0;
  const AnimatorState* s = nullptr;
  return layer >= 0 && Resolve(stateName, layer, li, s);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  int li = 0;
  const AnimatorState* s = nullptr;
  if (!Resolve(stateName, layer, li, s)) {
    Log::Warn("animator: state '" + stateName + "' could not be found");
    return;
  }
  LayerRuntime& L = layers_[li];
  // With kKeepTime a state that is already playing is left alone; any other value restarts it. A
  // state that is being faded out is not spared: it begins again from 0.
  if (normalizedTime == kKeepTime) {
    if (!L.fading && L.current.state == s) return;
    if (L.fading && L.next.state == s) {  // finish the fade at once
      FinishFade(li);
      ++layers_[li].generation;
      return;
    }
  }
  BeginState(li, s, 0.0f, normalizedTime == kKeepTime ? 0.0f : normalizedTime);
}

void Animator::CrossFade(const std::string& stateName, float durationSeconds, int layer,
                         float normalizedTime) {
  int li = 0;
  const AnimatorState* s = nullptr;
  if (!Resolve(stateName, layer, li, s)) {
    Log::Warn("animator: state '" + stateName + "' could not be found");
    return;
  }
  const LayerRuntime& L = layers_[li];
  // During a fade its target is what counts, so asking for the same state every frame does not
  // restart the fade.
  if (normalizedTime == kKeepTime && (L.fading ? L.next.state == s : L.current.state == s)) return;
  BeginState(li, s, durationSeconds, normalizedTime == kKeepTime ? 0.0f : normalizedTime);
}

void Animator::BeginState(int layer, const AnimatorState* state, float fadeSeconds, float normalizedStart) {
  Playback p;
  p.state = state;
  p.normalized = p.previous = normalizedStart;
  ++layers_[layer].generation;
  // Without a fade the layer cuts over, and both the current state and a half-faded next one exit.
  // The fades below therefore have a duration above 0, which the later divisions by it need.
  if (fadeSeconds <= 0.0f) {
    Exit(layer, layers_[layer].current);
    if (layers_[layer].fading) Exit(layer, layers_[layer].next);
    LayerRuntime& L = layers_[layer];
    L.current = p;
    L.next = {};
    L.fading = false;
    return;
  }
  if (layers_[layer].fading) {  // interrupted: the fade goes on from whichever shows more
    LayerRuntime& L = layers_[layer];
    // In a fade of 0.4 s interrupted after 0.25 s, the next state becomes the current one and
    // fades on from there; after 0.1 s it is dropped and the old current state stays.
    bool nextShowsMore = L.fadeElapsed >= 0.5f * L.fadeDuration;
    if (nextShowsMore) {
      FinishFade(layer);
    } else {
      Exit(layer, L.next);
    }
  }
  LayerRuntime& L = layers_[layer];
  L.next = p;
  L.fading = true;
  L.fadeElapsed = 0.0f;
  L.fadeDuration = fadeSeconds;
}

void Animator::FinishFade(int layer) {
  // The exit call runs while the outgoing state is still in place. The generation is left alone,
  // so a fade that ends by itself neither cuts off events nor blocks transitions.
  Exit(layer, layers_[layer].current);
  LayerRuntime& L = layers_[layer];
  L.current = L.next;
  L.next = {};
  L.fading = false;
}

void Animator::ForBehaviours(const AnimatorState* state,
                             const std::function<void(StateMachineBehaviour&)>& fn) {
  auto it = behaviours_.find(state);
  if (it == behaviours_.end()) return;
  for (auto& b : it->second) fn(*b);
}

void Animator::Exit(int layer, Playback& p) {
  if (!p.state || !p.entered) return;
  // Cleared before the callbacks, so a behaviour that switches state from OnStateExit does not
  // cause a second exit for the same playback.
  p.entered = false;
  if (!behaviours_.count(p.state)) return;
  AnimatorStateInfo info = Info(layer, p);
  ForBehaviours(p.state, [&](StateMachineBehaviour& b) { b.OnStateExit(*this, info, layer); });
}

void Animator::EnterPending(int layer) {
  // Enter calls wait for the layer's next step instead of running inside Play or CrossFade. A
  // state replaced before then gets neither an enter nor an exit call.
  for (Playback* p : {&layers_[layer].current, &layers_[layer].next}) {
    if (!p->state || p->entered) continue;
    p->entered = true;
    if (!behaviours_.count(p->state)) continue;
    AnimatorStateInfo info = Info(layer, *p);
    ForBehaviours(p->state, [&](StateMachineBehaviour& b) { b.OnStateEnter(*this, info, layer); });
  }
}

// ---- state measures ----

Animator::BlendPick Animator::PickBlend(const AnimatorState& s) const {
  const auto& tree = s.blendTree;
  BlendPick pick;
  auto it = params_.find(s.blendParameter);
  // An unknown parameter counts as 0. The tree must hold at least one motion.
  float v = it == params_.end() ? 0.0f : it->second.f;
  if (v <= tree.front().threshold) return pick;
  if (v >= tree.back().threshold) {
    pick.first = pick.second = tree.size() - 1;
    return pick;
  }
  for (size_t i = 0; i + 1 < tree.size(); ++i) {
    float a = tree[i].threshold, b = tree[i + 1].threshold;
    if (v < a || v > b) continue;
    // Thresholds 0, 2 and 6 with a value of 3 pick the second and third motions: t is (3 - 2) / (6
    // - 2) = 0.25, which gives the weights 0.75 and 0.25.
    float t = b > a ? (v - a) / (b - a) : 1.0f;
    pick = {i, i + 1, 1.0f - t, t};
    return pick;
  }
  pick.firstWeight = 0.0f;  // thresholds out of order: nothing mixes
  return pick;
}

namespace {
float LengthOf(const BlendMotion& m) { return m.clip ? m.clip->length() : 1.0f; }
}  // namespace

float Animator::StateLength(const AnimatorState& s) const {
  if (!s.blendTree.empty()) {
    BlendPick p = PickBlend(s);
    // The length mixes like the clips: 0.75 of 1 s and 0.25 of 0.6 s make 0.9 s. The floor of
    // kMinLength keeps AdvancePlayback from dividing by zero.
    float len = p.firstWeight * LengthOf(s.blendTree[p.first]);
    if (p.second != p.first) len += p.secondWeight * LengthOf(s.blendTree[p.second]);
    return std::max(len, AnimationClip::kMinLength);
  }
  // A state without a motion counts as 1 s long, so at speed 1 its normalized time is in seconds.
  return s.motion ? s.motion->length() : 1.0f;
}

// Of a blend tree, the clip that shows most: the first of the two unless the second outweighs it.
const AnimationClip* Animator::DominantClip(const AnimatorState& s) const {
  BlendPick p = PickBlend(s);
  return s.blendTree[p.secondWeight > p.firstWeight ? p.second : p.first].clip.get();
}

bool Animator::StateLoops(const AnimatorState& s) const {
  if (!s.blendTree.empty()) {
    // Whether a blended state loops can change with its blend parameter, as the heavier clip
    // decides.
    const AnimationClip* top = DominantClip(s);
    return top && top->isLooping();
  }
  return s.motion && s.motion->isLooping();
}

float Animator::StateSpeed(const AnimatorState& s) const {
  float k = 1.0f;
  if (!s.speedParameter.empty()) {
    auto it = params_.find(s.speedParameter);
    if (it != params_.end()) k = it->second.f;
  }
  return s.speed * k;
}

AnimatorStateInfo Animator::Info(int layer, const Playback& p) const {
  AnimatorStateInfo info;
  if (!p.state || !controller_) return info;
  info.valid = true;
  info.layer = controller_->layers[layer].name;
  info.name = p.state->name;
  info.fullPath = info.layer + "." + info.name;
  info.normalizedTime = static_cast<float>(p.normalized);
  info.length = StateLength(*p.state);
  info.speed = StateSpeed(*p.state);
  info.loop = StateLoops(*p.state);
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer, layers_[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount() || !layers_[layer].fading) return {};
  return Info(layer, layers_[layer].next);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].fading;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
  AnimatorTransitionInfo info;
  if (!IsInTransition(layer)) return info;
  const LayerRuntime& L = layers_[layer];
  info.valid = true;
  info.destination = Info(layer, L.next).fullPath;
  info.duration = L.fadeDuration;
  info.normalizedTime = Mathf::Clamp01(L.fadeElapsed / L.fadeDuration);
  return info;
}

int Animator::GetLayerIndex(const std::string& layerName) const {
  return controller_ ? controller_->LayerIndex(layerName) : -1;
}

std::string Animator::GetLayerName(int layer) const {
  return layer >= 0 && layer < layerCount() ? controller_->layers[layer].name : std::string();
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer > 0 && layer < layerCount()) layers_[layer].weight = Mathf::Clamp01(weight);
}

std::vector<StateMachineBehaviour*> Animator::behaviours() const {
  std::vector<StateMachineBehaviour*> out;
  for (auto& [state, list] : behaviours_)
    for (auto& b : list) out.push_back(b.get());
  return out;
}

// ---- stepping ----

void Animator::Update() {
  if (controller_) Advance(Time::deltaTime());
}

void Animator::Advance(float deltaTime) {
  if (!controller_) return;
  float dt = deltaTime * speed;
  // This is a counter because a handler may call Advance again from within a step; only the
  // outermost call installs a waiting controller.
  ++advancing_;
  for (int i = 0; i < layerCount() && !hasPendingController_; ++i) AdvanceLayer(i, dt);
  --advancing_;
  if (hasPendingController_ && advancing_ == 0) {
    hasPendingController_ = false;
    SetController(std::move(pendingController_));
    // Install has already evaluated the new controller's pose.
    return;
  }
  EvaluatePose();
}

void Animator::AdvancePlayback(Playback& p, float dt, std::vector<AnimationEvent>& fired) {
  if (!p.state) return;
  const AnimatorState& s = *p.state;
  p.previous = p.normalized;
  // A 0.5 s clip at speed 1 gains 0.04 in a step of 0.02 s. As the position is a fraction of the
  // length, a blended length can change without a jump.
  p.normalized += dt * StateSpeed(s) / StateLength(s);
  const AnimationClip* clip = s.motion.get();
  // Of a blend only the dominant clip raises events, so two mixed clips do not both fire theirs.
  if (!s.blendTree.empty()) clip = DominantClip(s);
  if (clip)
    clip->ForEachEventPassed(p.previous, p.normalized, p.fresh, StateLoops(s),
                             [&](const AnimationEvent& e) { fired.push_back(e); });
  p.fresh = false;
}

void Animator::AdvanceLayer(int layer, float dt) {
  EnterPending(layer);
  // Read after EnterPending, so a switch made in OnStateEnter does not count as a change within
  // this step.
  unsigned generation = layers_[layer].generation;
  std::vector<AnimationEvent> fired;
  AdvancePlayback(layers_[layer].current, dt, fired);
  if (layers_[layer].fading) {
    AdvancePlayback(layers_[layer].next, dt, fired);
    // The absolute value lets a fade go on while the animator runs backwards; the speeds of the
    // states do not affect it.
    layers_[layer].fadeElapsed += std::fabs(dt);
    if (layers_[layer].fadeElapsed >= layers_[layer].fadeDuration) FinishFade(layer);
  }
  // Handlers may send this layer elsewhere; the events of a state left that way stop there.
  for (const AnimationEvent& e : fired) {
    SendAnimationEvent(gameObject(), e);
    if (hasPendingController_ || layers_[layer].generation != generation) return;
  }
  for (Playback* p : {&layers_[layer].current, &layers_[layer].next}) {
    if (!p->state || !p->entered || !behaviours_.count(p->state)) continue;
    AnimatorStateInfo info = Info(layer, *p);
    ForBehaviours(p->state, [&](StateMachineBehaviour& b) { b.OnStateUpdate(*this, info, layer); });
  }
  // Transitions wait until a fade is over, and a switch that a behaviour has just made is not
  // overridden.
  if (!hasPendingController_ && !layers_[layer].fading && layers_[layer].generation == generation)
    EvaluateTransitions(layer);
}

// ---- transitions ----

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
  auto it = params_.find(c.parameter);
  // An unknown parameter fails in every mode, IfNot and NotEqual included.
  if (it == params_.end()) return false;
  const Param& p = it->second;
  float value = p.type == ParamType::Int ? static_cast<float>(p.i) : p.f;
  switch (c.mode) {
    case AnimatorConditionMode::If:
      return p.b;
    case AnimatorConditionMode::IfNot:
      return !p.b;
    case AnimatorConditionMode::Greater:
      return value > c.threshold;
    case AnimatorConditionMode::Less:
      return value < c.threshold;
    case AnimatorConditionMode::Equals:
      return p.i == static_cast<int>(std::lround(c.threshold));
    case AnimatorConditionMode::NotEqual:
      return p.i != static_cast<int>(std::lround(c.threshold));
  }
  return false;
}

bool Animator::TransitionReady(const AnimatorStateTransition& t, const Playback& p) const {
  if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire every step
  if (t.hasExitTime) {
    // In this looping case the conditions must hold in the very step that passes the exit time.
    // Otherwise the exit time stays reached, and the conditions may come true later.
    if (StateLoops(*p.state) && t.exitTime < 1.0f) {
      // Once per loop, when the loop's position passes the exit time.
      double a = p.previous - t.exitTime, b = p.normalized - t.exitTime;
      // With an exit time of 0.75, a step from 1.7 to 1.8 gives a = 0.95 and b = 1.05; the floor
      // rises from 0 to 1, so it passes. The second part accepts a position that stands still
      // exactly on the exit time.
      if (!(b >= 0.0 && std::floor(b) > std::floor(a)) && !(p.previous == p.normalized && b == 0.0))
        return false;
    } else if (p.normalized < t.exitTime) {
      return false;
    }
  }
  for (auto& c : t.conditions)
    if (!ConditionHolds(c)) return false;
  return true;
}

void Animator::TakeTransition(int layer, const AnimatorStateTransition& t) {
  // Only the triggers this transition names are used up. Layers step in order, so a higher layer
  // waiting for the same trigger no longer sees it.
  for (auto& c : t.conditions) {
    auto it = params_.find(c.parameter);
    if (it != params_.end() && it->second.type == ParamType::Trigger) it->second.b = false;
  }
  const AnimatorState* dest = controller_->layers[layer].FindState(t.destination);
  if (dest) BeginState(layer, dest, t.duration, t.offset);
}

void Animator::EvaluateTransitions(int layer) {
  const Playback& p = layers_[layer].current;
  if (!p.state) return;
  const AnimatorControllerLayer& def = controller_->layers[layer];
  // Any-state transitions go before the state's own, and within each list the first ready one
  // wins. Without the check for self, a condition that stays true could restart the state again
  // and again.
  for (const AnimatorStateTransition& t : def.anyStateTransitions) {
    if (t.destination == p.state->name && !t.canTransitionToSelf) continue;
    if (TransitionReady(t, p)) return TakeTransition(layer, t);
  }
  for (const AnimatorStateTransition& t : p.state->transitions)
    if (TransitionReady(t, p)) return TakeTransition(layer, t);
}

// ---- pose ----

void Animator::AddContributions(const Playback& p, float weight, std::vector<Contribution>& out) const {
  if (!p.state || weight <= 0.0f) return;
  const AnimatorState& s = *p.state;
  auto add = [&](const AnimationClip* clip, float w) {
    if (!clip || w <= 0.0f) return;
    // Each clip is sampled at the same fraction of its own length, which keeps blended cycles in
    // step: at 0.5, a 1 s clip is read at 0.5 s and a 0.6 s clip at 0.3 s.
    out.push_back({clip, clip->ClipTime(p.normalized * clip->length(), clip->isLooping()), w});
  };
  if (s.blendTree.empty()) {
    add(s.motion.get(), weight);
    return;
  }
  BlendPick pick = PickBlend(s);
  add(s.blendTree[pick.first].clip.get(), pick.firstWeight * weight);
  if (pick.second != pick.first) add(s.blendTree[pick.second].clip.get(), pick.secondWeight * weight);
}

// The pose keeps its channels from frame to frame; only the values are worked out again.
void Animator::EvaluatePose() {
  if (!controller_) {
    pose_.Clear();
    return;
  }
  // The rest pose goes in first because each layer blends over what lies below it; channels that
  // neither sets this time are dropped by EndRewrite.
  pose_.BeginRewrite();
  for (auto& [channel, value] : controller_->restPose) pose_.Set(channel, value);
  for (const LayerRuntime& layer : layers_) BlendLayer(layer);
  pose_.EndRewrite();
}

void Animator::BlendLayer(const LayerRuntime& L) {
  float fade = L.fading ? Mathf::Clamp01(L.fadeElapsed / L.fadeDuration) : 0.0f;
  std::vector<Contribution>& parts = contributions_;
  parts.clear();
  AddContributions(L.current, 1.0f - fade, parts);
  AddContributions(L.next, fade, parts);
  for (size_t first = 0; first < parts.size(); ++first) {
    for (auto& [channel, curve] : parts[first].clip->channels()) {
      // Each channel once, from the first clip that has it.
      bool seen = false;
      for (size_t k = 0; k < first && !seen; ++k) seen = parts[k].clip->HasChannel(channel);
      if (seen) continue;
      // Take 0.2 from below, one clip of weight 0.75 with value 1 and another of weight 0.25
      // without the channel: mixed is 0.2 + 0.75 * 0.8 = 0.8. A layer weight of 0.5 then sets the
      // channel to 0.5.
      float below = pose_.Get(channel, 0.0f);
      // A clip without the channel leaves its share at the value from below.
      float mixed = below + parts[first].weight * (curve.Evaluate(parts[first].clipTime) - below);
      for (size_t k = first + 1; k < parts.size(); ++k)
        if (const AnimationCurve* other = parts[k].clip->FindChannel(channel))
          mixed += parts[k].weight * (other->Evaluate(parts[k].clipTime) - below);
      pose_.Set(channel, below + (mixed - below) * L.weight);
    }
  }
}

}  // namespace bf
