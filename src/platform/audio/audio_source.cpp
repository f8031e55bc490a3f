/*
 * Turns a source's settings and its place relative to the listener into a volume and pan, and
 * drives voices in the device's mixer by id. Play keeps the main voice's id and LateUpdate
 * refreshes that voice; one-shots keep no id, so they hold the values they started with.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"

namespace bf {

namespace {
// Adds a silent mixer if the device has none. AttachAudio must come first for audible output,
// since it keeps an existing mixer.
AudioSystem& Mixer() { return Device::Current().GetOrAddSystem<AudioSystem>(false); }
}  // namespace

AudioListener* AudioListener::current() {
  auto& items = ComponentList<AudioListener>::Current().items();
  return items.empty() ? nullptr : items.front();
}

float AudioSource::EffectiveVolume(float scale, float& pan) const {
  pan = 0.0f;
  float v = mute ? 0.0f : volume * scale;
  AudioListener* l = AudioListener::current();
  if (spatialBlend <= 0.0f || !l) return v;
  Vector3 d = transform()->position() - l->transform()->position();
  float dist = d.magnitude();
  // With distances 2 and 40, a listener 21 away gives 0.5; a spatialBlend of 0.5 then leaves 0.75
  // of the volume. The max keeps the range from being empty.
  float fall = 1.0f - Mathf::InverseLerp(minDistance, std::max(minDistance + 0.01f, maxDistance), dist);
  if (dist > 1e-3f) pan = Vector3::Dot(d / dist, l->transform()->right()) * spatialBlend;
  return v * Mathf::Lerp(1.0f, fall, spatialBlend);
}

void AudioSource::Awake() {
  Mixer();
  if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
  if (voice_) Mixer().Stop(voice_);
  float pan;
  float v = EffectiveVolume(1.0f, pan);
  voice_ = clip ? Mixer().Play(GetInstanceID(), clip, v, pan, pitch, loop) : 0;
}

void AudioSource::Stop() {
  if (voice_) Mixer().Stop(voice_);
  voice_ = 0;
}

void AudioSource::Pause() {
  if (voice_) Mixer().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (voice_) Mixer().SetPaused(voice_, false);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
  float pan;
  float v = EffectiveVolume(volumeScale, pan);
  Mixer().Play(GetInstanceID(), std::move(oneShot), v, pan, pitch, false);
}

bool AudioSource::isPlaying() const {
  // Looks the mixer up without creating one, so a query has no side effect.
  auto* m = Device::Current().GetSystem<AudioSystem>();
  return voice_ && m && m->IsPlaying(voice_);
}

float AudioSource::time() const {
  auto* m = Device::Current().GetSystem<AudioSystem>();
  return voice_ && m ? m->TimeOf(voice_) : 0.0f;
}

void AudioSource::LateUpdate() {
  if (!voice_) return;
  float pan;
  float v = EffectiveVolume(1.0f, pan);
  Mixer().Update(voice_, v, pan, pitch, loop);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  // Stopping by source also ends one-shots, which Stop cannot reach.
  if (auto* m = Device::Current().GetSystem<AudioSystem>()) m->StopSource(GetInstanceID());
  voice_ = 0;
}

}  // namespace bf
