// A short sound as mono samples, and the game's sounds synthesised in code (no sound files):
// shots, footsteps, pickups, explosions, jumps and interface clicks.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace bf {

struct AudioClip {
  std::string name;
  int frequency = 44100;
  std::vector<float> samples;  // -1..1
  float length() const { return static_cast<float>(samples.size()) / static_cast<float>(frequency); }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClips {
 public:
  static AudioClipPtr Shot();
  static AudioClipPtr Step();
  static AudioClipPtr Pickup();
  static AudioClipPtr Explosion();
  static AudioClipPtr Jump();
  static AudioClipPtr Click();
  // By name ("shot", "step", "pickup", "explosion", "jump", "click"); null for others.
  static AudioClipPtr Get(const std::string& name);
};

}  // namespace bf
