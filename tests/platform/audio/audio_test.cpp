/*
 * Checks clips, sources and the mixer without opening sound output. Playing time is tested by
 * running device frames, and loudness by calling Mix and reading the samples it writes. Sources
 * reach the mixer that belongs to the current device, while one test builds its own mixer to
 * control each voice.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"

namespace bf {
namespace {

class AudioTest : public ::testing::Test {
 protected:
  AudioSource* Source() { return GameObject::Create("Gun")->AddComponent<AudioSource>(); }
  Device device;
  Device::Scope scope{device};
};

TEST(AudioClips, AreShortAudibleAndRepeatable) {
  for (const char* name : {"shot", "step", "pickup", "explosion", "jump", "click"}) {
    SCOPED_TRACE(name);
    AudioClipPtr c = AudioClips::Get(name);
    ASSERT_TRUE(c);
    EXPECT_GT(c->length(), 0.03f);
    EXPECT_LT(c->length(), 1.5f);
    // The bounds on the peak make sure a clip can be heard and does not clip on its own at full
    // volume.
    float peak = 0;
    for (float s : c->samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
    // Asking again must return the same shared clip, not an equal copy.
    EXPECT_EQ(AudioClips::Get(name), c);
  }
  EXPECT_EQ(AudioClips::Get("violin"), nullptr);
}

TEST_F(AudioTest, SilentMixerPlaysForTheClipsLength) {
  EXPECT_FALSE(AttachAudio(device, false));
  AudioSource* s = Source();
  s->clip = AudioClips::Pickup();  // 0.28 s
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // Ten frames are 0.167 s, inside the 0.28 s clip; ten more make 0.333 s and pass its end.
  device.RunFrames(10);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 10 / 60.0f, 1e-3);
  device.RunFrames(10);
  EXPECT_FALSE(s->isPlaying());
  s->loop = true;
  s->Play();
  // One second is more than three lengths of the clip, so only looping can keep it playing.
  device.RunFrames(60);
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndEndWithTheirSource) {
  AudioSource* s = Source();
  s->PlayOneShot(AudioClips::Shot());
  s->PlayOneShot(AudioClips::Shot(), 0.5f);
  auto* mixer = device.GetSystem<AudioSystem>();
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->VoiceCount(), 2);
  s->PlayOneShot(nullptr);
  EXPECT_EQ(mixer->VoiceCount(), 2);
  device.world().Destroy(s->gameObject());
  // Destruction waits for the end of the frame. One frame is shorter than the shot, so the voices
  // end with their source and have not simply run out.
  device.Tick();
  EXPECT_EQ(mixer->VoiceCount(), 0);
}

TEST_F(AudioTest, MixerAddsVoicesWithVolumePanAndClipping) {
  AudioSystem mixer(false);
  auto clip = std::make_shared<AudioClip>();
  // A constant signal makes each output sample predictable, and 100 samples outlast the two short
  // mixes.
  clip->samples.assign(100, 0.8f);
  mixer.Play(0, clip, 1.0f, -1.0f, 1.0f, false);  // hard left
  // Ten stereo frames, left and right in turn: out[0] is left and out[1] right.
  std::vector<float> out(20);
  mixer.Mix(out.data(), 10, 44100);
  EXPECT_FLOAT_EQ(out[0], 0.8f);
  EXPECT_FLOAT_EQ(out[1], 0.0f);
  // A centred voice adds its full 0.8 to both sides, so the left sums to 1.6 and the right holds
  // 0.8.
  mixer.Play(0, clip, 1.0f, 0.0f, 1.0f, false);
  mixer.Mix(out.data(), 10, 44100);
  EXPECT_FLOAT_EQ(out[0], 1.0f);  // 1.6 clipped
  EXPECT_FLOAT_EQ(out[1], 0.8f);
}

TEST_F(AudioTest, DistanceToTheListenerLowersPlacedSounds) {
  GameObject* ear = GameObject::Create("Ear");
  ear->AddComponent<AudioListener>();
  AudioSource* s = Source();
  s->clip = AudioClips::Explosion();
  // At 1 the sound is fully placed, so distance decides its volume.
  s->spatialBlend = 1.0f;
  s->transform()->SetPosition({100, 0, 0});
  s->Play();
  // Beyond the maximum distance nothing is heard; the voice still plays.
  EXPECT_TRUE(s->isPlaying());
  std::vector<float> out(64);
  device.GetSystem<AudioSystem>()->Mix(out.data(), 32, 44100);
  for (float v : out) EXPECT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace bf
