/*
 * Adds its own AudioSource on Awake and replays the clip through it on each enable; without a clip
 * it stays silent.
 */
#include "weapons/effect_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace bf {

void EffectSound::Awake() {
  source_ = gameObject()->AddComponent<AudioSource>();
  source_->spatialBlend = 1;
  source_->minDistance = 6;
  source_->maxDistance = 90;
}

void EffectSound::OnEnable() {
  if (source_ && clip) source_->PlayOneShot(clip, volume);
}

}  // namespace bf
