/*
 * Drives one AudioSource that Awake adds to the weapon's object, taking clip and volume as they
 * stand at that moment. Before Awake, the calls do nothing and the queries answer false, so
 * callers need no check of their own.
 */
#include "weapons/weapon_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace bf {

void WeaponSound::Awake() {
  source_ = gameObject()->AddComponent<AudioSource>();
  source_->clip = clip;
  source_->volume = volume;
  source_->spatialBlend = 1;
  source_->maxDistance = 60;
}

void WeaponSound::Play() {
  if (source_) source_->Play();
}

void WeaponSound::PlayOneShot(const std::string& clipName) {
  if (!source_) return;
  AudioClipPtr one = clipName.empty() ? clip : AudioClips::Get(clipName);
  if (one) source_->PlayOneShot(one);
}

void WeaponSound::Stop() {
  if (source_) source_->Stop();
}

bool WeaponSound::isPlaying() const { return source_ && source_->isPlaying(); }

void WeaponSound::SetLoop(bool value) {
  if (source_) source_->loop = value;
}

bool WeaponSound::loop() const { return source_ && source_->loop; }

}  // namespace bf
