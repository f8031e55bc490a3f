// The character's voice: the kill and death sounds played once on its audio source. Also the
// audio-source face the character's sounds need beyond one-shot clips (footsteps loop).
#pragma once

#include <string>

#include "character/character_seams.h"
#include "platform/core/component.h"

namespace bf {

// An audio source that can also play its own clip and loop it (the footsteps).
class ICharacterSound : public ICharacterAudio {
 public:
  virtual void Play() = 0;
  virtual void SetLoop(bool loop) = 0;
};

class CharacterAudioController : public Component {
 public:
  ICharacterAudio* audioSource = nullptr;  // none until the character has a sound source
  std::string makeKillSound = "makeKill";
  std::string deathSound = "death";

  void PlayMakeKillSound();
  void PlayDeathSound();
};

}  // namespace bf
