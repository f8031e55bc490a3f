/*
 * Samples keyframe curves and finds the events a play position has passed. Keys and events are put
 * in time order as they are added, which the binary searches and the firing order rely on.
 * Playback hands over unwrapped times: ClipTime folds them into the clip for Sample, while
 * ForEachEventPassed works with positions in clip lengths.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace bf {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(float time, float value) {
  // A new key goes after those of equal time, so two keys at one time make a step from the first
  // value to the second.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, {time, value});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The checks above leave a time strictly between the end keys, so next exists and has a key
  // before it. With keys (0, 0) and (0.2, 1), time 0.05 gives 0.25.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  return span <= 0.0f ? b.value : a.value + (b.value - a.value) * ((time - a.time) / span);
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(length, kMinLength)), loop_(loop) {}

void AnimationClip::SetWrapMode(WrapMode mode) {
  loop_ = mode == WrapMode::Loop;
  // Default is stored as Once, so wrapMode() never returns Default.
  wrapMode_ = mode == WrapMode::Default ? WrapMode::Once : mode;
}

AnimationClip& AnimationClip::Key(const std::string& channel, float time, float value) {
  channels_[channel].AddKey(time, value);
  return *this;
}

AnimationClip& AnimationClip::Curve(const std::string& channel, AnimationCurve curve) {
  channels_[channel] = std::move(curve);
  return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string functionName) {
  AnimationEvent e;
  e.time = time;
  e.functionName = std::move(functionName);
  return Event(std::move(e));
}

AnimationClip& AnimationClip::Event(AnimationEvent event) {
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
  return *this;
}

float AnimationClip::ClipTime(double playTime, bool loop) const {
  if (loop) {
    // fmod keeps the sign, so -0.5 in a 2 s clip is lifted to 1.5.
    double t = std::fmod(playTime, static_cast<double>(length_));
    return static_cast<float>(t < 0 ? t + length_ : t);
  }
  return static_cast<float>(std::clamp(playTime, 0.0, static_cast<double>(length_)));
}

float AnimationClip::Sample(std::string_view channel, float clipTime, float fallback) const {
  const AnimationCurve* curve = FindChannel(channel);
  return curve ? curve->Evaluate(clipTime) : fallback;
}

void AnimationClip::ForEachEventPassed(double from, double to, bool includeFrom, bool loop,
                                       const std::function<void(const AnimationEvent&)>& fire) const {
  if (events_.empty() || to < from) return;
  // Open at from and closed at to, so an event on the border of two steps fires only once.
  auto passed = [&](double at) { return (at > from || (includeFrom && at == from)) && at <= to; };
  if (!loop) {
    for (const AnimationEvent& e : events_)
      if (passed(e.time / length_)) fire(e);
    return;
  }
  long long first = static_cast<long long>(std::floor(from));
  long long last = static_cast<long long>(std::floor(to));
  // Here k counts loops: from 0.9 to 2.1, an event halfway through the clip is tried at 0.5, 1.5
  // and 2.5 and fires at 1.5. A step from 0 to 20 begins at loop 5 and drops the older ones.
  first = std::max(first, last - kMaxLoopsPerStep + 1);
  for (long long k = first; k <= last; ++k)
    for (const AnimationEvent& e : events_)
      if (passed(static_cast<double>(k) + e.time / length_)) fire(e);
}

}  // namespace bf
