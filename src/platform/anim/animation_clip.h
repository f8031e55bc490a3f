// Animation clips: a length, a loop flag, named pose channels sampled over time (floats such as
// "ArmRaise" or "LegSwing" that a procedural model reads) and events at set times that call
// named operations on the animated object.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bf {

// How a clip continues past its end (legacy playback; the animator uses the loop flag).
enum class WrapMode { Default, Once, Loop, ClampForever };

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
};

// A piecewise-linear curve; constant before the first and after the last key.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve Constant(float value) { return AnimationCurve({{0.0f, value}}); }
  static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}});
  }
  void AddKey(float time, float value);
  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }

 private:
  std::vector<Keyframe> keys_;  // sorted by time
};

struct AnimationEvent {
  float time = 0.0f;         // seconds into the clip
  std::string functionName;  // the operation called on the animated object
  float floatParameter = 0.0f;
  int intParameter = 0;
  std::string stringParameter;
};

class AnimationClip {
 public:
  static constexpr float kMinLength = 0.01f;

  AnimationClip(std::string name, float length, bool loop = false);
  static std::shared_ptr<AnimationClip> Make(std::string name, float length, bool loop = false) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
  }

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool isLooping() const { return loop_; }
  WrapMode wrapMode() const { return loop_ ? WrapMode::Loop : wrapMode_; }
  void SetWrapMode(WrapMode mode);

  // Builders, chainable: clip->Key("ArmRaise", 0, 0).Key("ArmRaise", 0.2f, 1).Event(0.1f, "ShootEvent").
  AnimationClip& Key(const std::string& channel, float time, float value);
  AnimationClip& Curve(const std::string& channel, AnimationCurve curve);
  AnimationClip& Event(float time, std::string functionName);
  AnimationClip& Event(AnimationEvent event);

  const std::map<std::string, AnimationCurve>& channels() const { return channels_; }
  bool HasChannel(const std::string& channel) const { return channels_.count(channel) > 0; }
  const std::vector<AnimationEvent>& events() const { return events_; }  // sorted by time

  // Seconds into the clip for an unwrapped play time: wrapped when looping, else clamped.
  float ClipTime(double playTime, bool loop) const;
  // The channel's value at a clip time (see ClipTime).
  float Sample(const std::string& channel, float clipTime, float fallback = 0.0f) const;

  // Calls `fire` for every event passed while the play position (in lengths of the clip, not
  // wrapped) went from `from` to `to`; an event exactly at `from` counts only with
  // `includeFrom`. A looping clip raises its events once per loop, at most kMaxLoopsPerStep.
  static constexpr int kMaxLoopsPerStep = 16;
  void ForEachEventPassed(double from, double to, bool includeFrom, bool loop,
                          const std::function<void(const AnimationEvent&)>& fire) const;

 private:
  std::string name_;
  float length_;
  bool loop_;
  WrapMode wrapMode_ = WrapMode::Once;
  std::map<std::string, AnimationCurve> channels_;
  std::vector<AnimationEvent> events_;
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

// Values of named pose channels, the output of the animator and of legacy playback.
class AnimationPose {
 public:
  float Get(const std::string& channel, float fallback = 0.0f) const {
    auto it = values_.find(channel);
    return it == values_.end() ? fallback : it->second;
  }
  bool Has(const std::string& channel) const { return values_.count(channel) > 0; }
  void Set(const std::string& channel, float value) { values_[channel] = value; }
  void Clear() { values_.clear(); }
  const std::map<std::string, float>& values() const { return values_; }

 private:
  std::map<std::string, float> values_;
};

}  // namespace bf
