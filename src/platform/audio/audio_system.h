// The sound of one device: a mixer of playing voices over SDL2's audio output, or a silent mixer
// that only keeps time (headless runs and machines without a sound device — never an error).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/device.h"

namespace bf {

struct Voice {
  uint64_t id = 0;
  uint64_t source = 0;  // the AudioSource that started it (0: none)
  AudioClipPtr clip;
  double position = 0;  // in samples
  float volume = 1, pan = 0, pitch = 1;
  bool loop = false, paused = false;
};

class AudioSystem : public DeviceSystem {
 public:
  // `output`: try the sound device; without one the mixer stays silent.
  explicit AudioSystem(bool output);
  ~AudioSystem() override;
  int Priority() const override { return 900; }
  void EndFrame() override;

  bool hasOutput() const { return device_ != 0; }
  float masterVolume = 1.0f;

  uint64_t Play(uint64_t source, AudioClipPtr clip, float volume, float pan, float pitch, bool loop);
  void Stop(uint64_t voice);
  void StopSource(uint64_t source);
  void SetPaused(uint64_t voice, bool paused);
  void Update(uint64_t voice, float volume, float pan, float pitch, bool loop);
  bool IsPlaying(uint64_t voice) const;
  float TimeOf(uint64_t voice) const;
  int VoiceCount() const;
  // Mixes `frames` stereo frames (also what the sound device's thread calls).
  void Mix(float* out, int frames, int rate);

 private:
  static void Callback(void* self, uint8_t* stream, int len);
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  uint64_t nextId_ = 1;
  uint32_t device_ = 0;
  int rate_ = 44100;
};

// Gives the device its sound: output through SDL2 when `enabled` and a sound device exists.
// True when sound is heard.
bool AttachAudio(Device& device, bool enabled);

}  // namespace bf
