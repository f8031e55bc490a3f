// Plays clips from an object: one main clip (play, stop, pause, loop) and any number of
// overlapping one-shots, at a volume and pitch; with a spatial blend the sound fades with the
// distance to the listener and pans to its side. Works the same headless, only silent.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/render/component_list.h"

namespace bf {

class AudioListener : public ListedComponent<AudioListener> {
 public:
  static AudioListener* current();
};

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  float volume = 1.0f;
  float pitch = 1.0f;
  float spatialBlend = 0.0f;  // 0 flat, 1 fully placed in the world
  float minDistance = 2.0f, maxDistance = 40.0f;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;
  float time() const;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float EffectiveVolume(float scale, float& pan) const;
  uint64_t voice_ = 0;
};

}  // namespace bf
