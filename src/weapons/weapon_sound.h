// A weapon's voice over an audio source on the weapon: its own clip (a shot, the flame's
// roar, a swing), one-shots over it by name, looping for automatic and flame weapons.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "weapons/weapons_seams.h"

namespace bf {

class AudioSource;

class WeaponSound : public Component, public IWeaponSound {
 public:
  AudioClipPtr clip;
  float volume = 0.8f;

  void Awake() override;
  void Play() override;
  void PlayOneShot(const std::string& clipName) override;
  void Stop() override;
  bool isPlaying() const override;
  void SetLoop(bool loop) override;
  bool loop() const override;

 private:
  AudioSource* source_ = nullptr;
};

}  // namespace bf
