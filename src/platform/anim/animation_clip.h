// Animation clips: a length, a loop flag, named pose channels sampled over time (floats such as
// "ArmRaise" or "LegSwing" that a procedural model reads) and events at set times that call
// named operations on the animated object.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

  const std::map<std::string, AnimationCurve, std::less<>>& channels() const { return channels_; }
  bool HasChannel(std::string_view channel) const { return channels_.find(channel) != channels_.end(); }
  // The channel's curve; null when the clip has none.
  const AnimationCurve* FindChannel(std::string_view channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? nullptr : &it->second;
  }
  const std::vector<AnimationEvent>& events() const { return events_; }  // sorted by time

  // Seconds into the clip for an unwrapped play time: wrapped when looping, else clamped.
  float ClipTime(double playTime, bool loop) const;
  // The channel's value at a clip time (see ClipTime).
  float Sample(std::string_view channel, float clipTime, float fallback = 0.0f) const;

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
  std::map<std::string, AnimationCurve, std::less<>> channels_;
  std::vector<AnimationEvent> events_;
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

// Values of named pose channels, the output of the animator and of legacy playback.
class AnimationPose {
 public:
  float Get(std::string_view channel, float fallback = 0.0f) const {
    auto it = values_.find(channel);
    return it == values_.end() || !it->second.set ? fallback : it->second.value;
  }
  bool Has(std::string_view channel) const {
    auto it = values_.find(channel);
    return it != values_.end() && it->second.set;
  }
  void Set(std::string_view channel, float value) {
    auto it = values_.find(channel);
    if (it == values_.end()) it = values_.emplace(std::string(channel), Value{}).first;
    it->second = {value, true};
  }
  void Clear() { values_.clear(); }
  // A pose worked out again every frame keeps its channels' slots: between the two calls
  // every channel reads as absent until set, and the ones not set again are dropped.
  void BeginRewrite() {
    for (auto& entry : values_) entry.second.set = false;
  }
  void EndRewrite() {
    std::erase_if(values_, [](const auto& entry) { return !entry.second.set; });
  }

 private:
  struct Value {
    float value = 0.0f;
    bool set = false;
  };
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace bf
