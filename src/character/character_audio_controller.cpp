/*
 * Plays the kill and death clips as one-shots; without a source or clip name it stays silent.
 */
#include "character/character_audio_controller.h"

namespace bf {

void CharacterAudioController::PlayMakeKillSound() {
  if (audioSource && !makeKillSound.empty()) audioSource->PlayOneShot(makeKillSound);
}

void CharacterAudioController::PlayDeathSound() {
  if (audioSource && !deathSound.empty()) audioSource->PlayOneShot(deathSound);
}

}  // namespace bf
