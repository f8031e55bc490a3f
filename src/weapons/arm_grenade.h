// The hand grenade: thrown by the character, it beeps faster and faster and explodes when its
// fuse (`lifeTime`) runs out, or at once on touching a player. The explosion shows the effect
// of its kind (blast, smoke cloud, fire) and hurts everything around it on the thrower's device.
// Also the base of the barrel bomb and the mine.
#pragma once

#include <array>

#include "weapons/base_grenade.h"

namespace bf {

class AudioSource;

class ArmGrenade : public BaseGrenade {
 public:
  // The wait after each of the eight beeps; the sequence ends 1.09 s after the throw.
  static constexpr std::array<float, 8> BEEP_WAITS = {0.2f, 0.2f, 0.15f, 0.15f, 0.12f, 0.12f, 0.1f, 0.05f};

  SequenceHandle crt;
  // Beeps heard since the last throw (read by tests and the HUD's danger marker).
  int beepsPlayed = 0;

  void Awake() override;
  void Throw(float strength, float torque) override;
  void Explode() override;
  void OnDisable() override;

 protected:
  // The explosion's look and blast, without recycling (the barrel bomb and mine add theirs).
  void Blast(BulletType effect);

 private:
  Sequence BeepCRT();
  void Beep();
  AudioSource* beeper_ = nullptr;
  float templateDamage_ = 0;  // a launcher's throw may change it for one flight
};

}  // namespace bf
