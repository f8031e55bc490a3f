/*
 * Mixes playing voices into stereo and moves them forward, from SDL's audio callback when a device
 * is open and otherwise from EndFrame. The game adds, changes and removes voices by id while the
 * callback reads them, so each access to the voice list holds mutex_. Ids count upwards, so a call
 * with an ended voice's id finds nothing and changes nothing.
 */
#include "platform/audio/audio_system.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"

namespace bf {

AudioSystem::AudioSystem(bool output) {
  if (!output) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("no sound: ") + SDL_GetError());
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioSystem::Callback;
  want.userdata = this;
  // The final 0 allows no format changes: SDL converts if the hardware differs, so the callback
  // can rely on stereo floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Info(std::string("no sound device: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  rate_ = have.freq;
  // SDL opens devices paused. Starting only now means the callback finds rate_ already set.
  SDL_PauseAudioDevice(device_, 0);
}

AudioSystem::~AudioSystem() {
  if (device_) {
    // Closing comes first, so the callback has ended before the voices and mutex it uses are
    // destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
}

void AudioSystem::Callback(void* self, uint8_t* stream, int len) {
  auto* sys = static_cast<AudioSystem*>(self);
  // SDL counts bytes and Mix counts frames of two floats: 8192 bytes are 1024 frames.
  sys->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * 2), sys->rate_);
}

void AudioSystem::Mix(float* out, int frames, int rate) {
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.paused || !v.clip || v.clip->samples.empty()) continue;
    const auto& s = v.clip->samples;
    // Clip samples per output frame: a 44100 Hz clip at pitch 2 on a 48000 Hz output advances
    // 1.8375.
    double step = v.pitch * static_cast<double>(v.clip->frequency) / rate;
    float gain = v.volume * masterVolume;
    // Pan only lowers the far side: 0 plays both at full gain, 0.5 halves the left and leaves the
    // right full.
    float left = gain * std::min(1.0f, 1.0f - v.pan), right = gain * std::min(1.0f, 1.0f + v.pan);
    for (int i = 0; i < frames; ++i) {
      if (v.position >= static_cast<double>(s.size())) {
        if (!v.loop) break;
        // Subtracting the length, rather than resetting to 0, keeps the fraction and so the loop's
        // timing.
        v.position -= static_cast<double>(s.size());
      }
      float x = s[static_cast<size_t>(v.position)];
      out[2 * i] += x * left;
      out[2 * i + 1] += x * right;
      v.position += step;
    }
  }
  // Voices add up and can pass full scale together, so the limit applies to the finished sum.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  std::erase_if(voices_, [](const Voice& v) {
    return !v.loop && v.clip && v.position >= static_cast<double>(v.clip->samples.size());
  });
}

void AudioSystem::EndFrame() {
  // With a device open the callback moves the voices; doing it here too would advance them twice.
  if (device_) return;
  // Silent: voices still move on with the game's clock, so they end when they would be heard to.
  std::lock_guard lock(mutex_);
  // Unscaled time, so slowing or stopping the game clock does not hold sounds back.
  float dt = Device::Current().time().unscaledDeltaTime;
  for (Voice& v : voices_)
    if (!v.paused && v.clip) {
      v.position += dt * v.pitch * static_cast<float>(v.clip->frequency);
      // One frame can span more than a whole short clip, which a single subtraction would not
      // bring back into range.
      if (v.loop && !v.clip->samples.empty())
        v.position = std::fmod(v.position, static_cast<double>(v.clip->samples.size()));
    }
  std::erase_if(voices_, [](const Voice& v) {
    return !v.loop && v.clip && v.position >= static_cast<double>(v.clip->samples.size());
  });
}

uint64_t AudioSystem::Play(uint64_t source, AudioClipPtr clip, float volume, float pan, float pitch,
                           bool loop) {
  // 0 means no voice; real ids start at 1.
  if (!clip) return 0;
  std::lock_guard lock(mutex_);
  Voice v;
  v.id = nextId_++;
  v.source = source;
  v.clip = std::move(clip);
  v.volume = std::max(0.0f, volume);
  v.pan = std::clamp(pan, -1.0f, 1.0f);
  // The lower limit keeps the position moving forward: at pitch 0 a voice would never end, and a
  // negative one would index before the first sample.
  v.pitch = std::clamp(pitch, 0.05f, 4.0f);
  v.loop = loop;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void AudioSystem::Stop(uint64_t id) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void AudioSystem::StopSource(uint64_t source) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [source](const Voice& v) { return v.source == source; });
}

void AudioSystem::SetPaused(uint64_t id, bool paused) {
  std::lock_guard lock(mutex_);
  for (auto& v : voices_)
    if (v.id == id) v.paused = paused;
}

void AudioSystem::Update(uint64_t id, float volume, float pan, float pitch, bool loop) {
  std::lock_guard lock(mutex_);
  for (auto& v : voices_)
    if (v.id == id) {
      v.volume = std::max(0.0f, volume);
      v.pan = std::clamp(pan, -1.0f, 1.0f);
      v.pitch = std::clamp(pitch, 0.05f, 4.0f);
      v.loop = loop;
    }
}

// A paused voice counts as not playing, though it stays in the list and keeps its position.
bool AudioSystem::IsPlaying(uint64_t id) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(),
                     [id](const Voice& v) { return v.id == id && !v.paused; });
}

float AudioSystem::TimeOf(uint64_t id) const {
  std::lock_guard lock(mutex_);
  // Seconds into the clip at its own rate, whatever the pitch; a looping voice starts again from 0
  // on each pass.
  for (auto& v : voices_)
    if (v.id == id) return static_cast<float>(v.position / v.clip->frequency);
  return 0.0f;
}

int AudioSystem::VoiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

bool AttachAudio(Device& device, bool enabled) {
  Device::Scope scope(device);
  // The first mixer stays: if one exists, `enabled` is ignored and the result tells whether that
  // one has output.
  if (auto* existing = device.GetSystem<AudioSystem>()) return existing->hasOutput();
  return device.GetOrAddSystem<AudioSystem>(enabled).hasOutput();
}

}  // namespace bf
