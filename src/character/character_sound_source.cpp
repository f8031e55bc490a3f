/*
 * Wraps an AudioSource so that each call does nothing while there is none, and an unknown clip
 * name is silent.
 */
#include "character/character_sound_source.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace bf {

void CharacterSoundSource::Awake() {
  if (!source) source = gameObject()->GetComponent<AudioSource>();
}

// Names without a synthesised clip (kill and death calls) stay silent.
void CharacterSoundSource::PlayOneShot(const std::string& clip) {
  if (!source) return;
  if (AudioClipPtr c = AudioClips::Get(clip)) source->PlayOneShot(c);
}

void CharacterSoundSource::Stop() {
  if (source) source->Stop();
}

void CharacterSoundSource::Play() {
  // Repeated calls while the clip is sounding do not restart it.
  if (source && !source->isPlaying()) source->Play();
}

void CharacterSoundSource::SetLoop(bool loop) {
  if (!source) return;
  source->loop = loop;
  // Turning the loop off also cuts the current pass short.
  if (!loop) source->Stop();
}

}  // namespace bf
