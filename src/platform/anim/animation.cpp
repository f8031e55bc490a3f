/*
 * Keeps a list of named clip states and turns the enabled ones into one pose. Play, CrossFade and
 * Stop set the states' enabled flags, weights and fade targets; Advance then moves times and
 * weights once a frame, stops what has ended or faded out, rebuilds the pose and last raises the
 * events passed. Play and Stop also rebuild the pose themselves, while a CrossFade with a fade
 * time shows from the next Advance.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/anim/animation_events.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/time.h"

namespace bf {

// A copy gets the same clips under the same names but none of the playback: its states are new and
// stopped, with default speed and wrap mode.
Animation::Animation(const Animation& other)
    : Component(other),
      clip(other.clip),
      playAutomatically(other.playAutomatically),
      wrapMode(other.wrapMode) {
  for (auto& s : other.states_) AddClip(s->clip, s->name);
}

void Animation::AddClip(AnimationClipRef c, const std::string& name) {
  if (!c) return;
  std::string key = name.empty() ? c->name() : name;
  // Replacing destroys the old state, so a pointer that GetState gave for this name dangles
  // afterwards.
  RemoveClip(key);
  auto s = std::make_unique<AnimationState>();
  s->name = key;
  s->clip = std::move(c);
  states_.push_back(std::move(s));
}

void Animation::RemoveClip(const std::string& name) {
  std::erase_if(states_, [&](const auto& s) { return s->name == name; });
}

AnimationState* Animation::GetState(const std::string& name) {
  for (auto& s : states_)
    if (s->name == name) return s.get();
  return nullptr;
}

WrapMode Animation::ModeOf(const AnimationState& s) const {
  // The state's own mode wins, then a looping clip, then the component's mode, and last the
  // clip's. A ClampForever clip thus plays as Once when the component says Once.
  if (s.wrapMode != WrapMode::Default) return s.wrapMode;
  if (s.clip->isLooping()) return WrapMode::Loop;
  if (wrapMode != WrapMode::Default) return wrapMode;
  return s.clip->wrapMode();
}

void Animation::StartState(AnimationState& s) {
  // A state that already plays keeps its time. The fresh mark lets an event at time 0 fire in the
  // first step.
  if (!s.enabled) {
    s.enabled = true;
    s.time = 0.0f;
    s.fresh = true;
  }
}

void Animation::StopState(AnimationState& s) {
  s.enabled = false;
  s.time = 0.0f;
  s.weight = s.targetWeight = 0.0f;
  s.fadeRate = 0.0f;
}

bool Animation::Play() {
  if (!clip) return false;
  if (!GetState(clip->name())) AddClip(clip);
  return Play(clip->name());
}

bool Animation::Play(const std::string& name) {
  AnimationState* target = GetState(name);
  if (!target) {
    Log::Warn("animation: no clip '" + name + "'");
    return false;
  }
  for (auto& s : states_)
    if (s.get() != target) StopState(*s);
  StartState(*target);
  target->weight = target->targetWeight = 1.0f;
  target->fadeRate = 0.0f;
  EvaluatePose();
  return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
  AnimationState* target = GetState(name);
  if (!target) {
    Log::Warn("animation: no clip '" + name + "'");
    return;
  }
  if (fadeLength <= 0.0f) {
    Play(name);
    return;
  }
  for (auto& s : states_) {
    if (!s->enabled) continue;
    s->targetWeight = 0.0f;
    // With a fadeLength of 0.5 s the rate is 2 per second, so a clip at weight 0.5 is gone after
    // 0.25 s. A target that already plays is caught by this loop too and gets its goal back below.
    s->fadeRate = 1.0f / fadeLength;
  }
  StartState(*target);
  target->targetWeight = 1.0f;
  target->fadeRate = 1.0f / fadeLength;
}

void Animation::Stop() {
  for (auto& s : states_) StopState(*s);
  EvaluatePose();
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = GetState(name)) StopState(*s);
  EvaluatePose();
}

bool Animation::IsPlaying(const std::string& name) const {
  for (auto& s : states_)
    if (s->name == name) return s->enabled;
  return false;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::Start() {
  if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::Update() { Advance(Time::deltaTime()); }

void Animation::Advance(float deltaTime) {
  // Events are raised after every clip has moved, so handlers may play other clips safely.
  std::vector<AnimationEvent> fired;
  for (auto& s : states_) {
    if (!s->enabled) continue;
    WrapMode mode = ModeOf(*s);
    float len = s->clip->length();
    float before = s->time;
    s->time += deltaTime * s->speed;
    s->clip->ForEachEventPassed(before / len, s->time / len, s->fresh, mode == WrapMode::Loop,
                                [&](const AnimationEvent& e) { fired.push_back(e); });
    s->fresh = false;
    s->weight = s->fadeRate > 0.0f ? Mathf::MoveTowards(s->weight, s->targetWeight, s->fadeRate * deltaTime)
                                   : s->targetWeight;
    // ClampForever does not end here: it stays enabled and holds its last pose.
    bool ended = mode == WrapMode::Once && s->time >= len;
    bool fadedOut = s->targetWeight == 0.0f && s->weight <= 0.0f;
    if (ended || fadedOut) StopState(*s);
  }
  EvaluatePose();
  for (const AnimationEvent& e : fired) SendAnimationEvent(gameObject(), e);
}

void Animation::EvaluatePose() {
  pose_.Clear();
  float total = 0.0f;
  for (auto& s : states_)
    if (s->enabled) total += s->weight;
  // Weights that sum to more than 1 are scaled down, 1 and 0.5 becoming about 0.67 and 0.33; a
  // smaller sum is not scaled up. A clip without a channel adds nothing to it.
  float scale = total > 1.0f ? 1.0f / total : 1.0f;
  std::set<std::string> channels;
  for (auto& s : states_)
    if (s->enabled)
      for (auto& [channel, curve] : s->clip->channels()) channels.insert(channel);
  for (const std::string& channel : channels) {
    float v = 0.0f;
    for (auto& s : states_) {
      if (!s->enabled || !s->clip->HasChannel(channel)) continue;
      float t = s->clip->ClipTime(s->time, ModeOf(*s) == WrapMode::Loop);
      v += s->weight * scale * s->clip->Sample(channel, t);
    }
    pose_.Set(channel, v);
  }
}

}  // namespace bf
