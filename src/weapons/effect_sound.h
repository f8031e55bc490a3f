// Plays its clip each time its effect appears (explosions, pops): pooled effects replay it on
// every reuse.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace bf {

class AudioSource;

class EffectSound : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;

  void Awake() override;
  void OnEnable() override;

 private:
  AudioSource* source_ = nullptr;
};

}  // namespace bf
