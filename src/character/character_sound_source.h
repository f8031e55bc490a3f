// The character's sounds on an audio source: one-shot clips by name (jump, landing, kill,
// death) and the looping footsteps of its own clip.
#pragma once

#include "character/character_audio_controller.h"
#include "platform/core/component.h"

namespace bf {

class AudioSource;

// On the object of the audio source it plays through.
class CharacterSoundSource : public Component, public ICharacterSound {
 public:
  AudioSource* source = nullptr;  // the object's own when not set

  void PlayOneShot(const std::string& clip) override;
  void Stop() override;
  void Play() override;
  void SetLoop(bool loop) override;

  void Awake() override;
};

}  // namespace bf
