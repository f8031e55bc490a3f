// Legacy clip playback: a set of named clips played directly (Play, CrossFade, Stop) without
// a state graph. Raises the clips' events on the object and blends their pose channels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/component.h"

namespace bf {

// One clip of an Animation and where it is.
struct AnimationState {
  std::string name;
  AnimationClipRef clip;
  WrapMode wrapMode = WrapMode::Default;  // Default: the clip's own
  float speed = 1.0f;
  float time = 0.0f;  // seconds, not wrapped
  float weight = 0.0f;
  bool enabled = false;  // playing
  float length() const { return clip->length(); }
  float normalizedTime() const { return time / clip->length(); }

 private:
  friend class Animation;
  float targetWeight = 0.0f;
  float fadeRate = 0.0f;  // weight per second towards targetWeight; 0 = at once
  bool fresh = true;
};

class Animation : public Component {
 public:
  Animation() = default;
  Animation(const Animation& other);

  AnimationClipRef clip;                  // the default clip
  bool playAutomatically = true;          // play `clip` at the first start
  WrapMode wrapMode = WrapMode::Default;  // for clips added later whose own mode is Default

  // Adds a clip under a name (the clip's own name when empty); replaces one of that name.
  void AddClip(AnimationClipRef clip, const std::string& name = "");
  void RemoveClip(const std::string& name);
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  AnimationState* GetState(const std::string& name);

  // Plays the default clip / a named clip at once and stops the others; a clip that already
  // plays keeps its time. False when there is no such clip.
  bool Play();
  bool Play(const std::string& name);
  // Fades the named clip in and the others out over `fadeLength` seconds.
  void CrossFade(const std::string& name, float fadeLength = 0.3f);
  void Stop();
  void Stop(const std::string& name);
  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const;

  const AnimationPose& pose() const { return pose_; }
  float GetChannel(const std::string& channel, float fallback = 0.0f) const {
    return pose_.Get(channel, fallback);
  }

  // One step of `deltaTime` seconds; the per-frame hook calls it.
  void Advance(float deltaTime);
  void Start() override;
  void Update() override;

 private:
  WrapMode ModeOf(const AnimationState& s) const;
  void StartState(AnimationState& s);
  void StopState(AnimationState& s);
  void EvaluatePose();

  std::vector<std::unique_ptr<AnimationState>> states_;  // stable addresses
  AnimationPose pose_;
};

}  // namespace bf
