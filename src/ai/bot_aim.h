// Where a computer player means to point its weapon: nothing until its reaction delay has
// passed since it first saw the target, then at the target with an error that drifts from one
// random offset to the next and narrows the longer it keeps tracking the same target.
#pragma once

#include "ai/bot_skill.h"
#include "platform/core/math.h"
#include "platform/core/random.h"

namespace bf {

// Look angles of a direction: yaw about the vertical axis (0 along +z, 90 along +x) and pitch
// (positive up), in degrees.
struct LookAngles {
  float yaw = 0.0f;
  float pitch = 0.0f;
  static LookAngles Of(Vector3 direction);
  Vector3 Direction() const;
};

class BotAim {
 public:
  explicit BotAim(const BotSkill& skill) : skill_(skill) {}

  // A target came into sight (a new one, or the old one after it was lost).
  void Acquire(float now, RandomSource& random);
  void Lose() { tracking_ = false; }
  bool tracking() const { return tracking_; }
  // The reaction delay is over: the bot may turn to the target and fire.
  bool Reacted(float now) const { return tracking_ && now - acquiredAt_ >= skill_.reactionDelay; }
  // Degrees: the radius of the error cone now.
  float Spread(float now) const;
  // The angles to look along for `target` seen from `eye` (the error included).
  LookAngles AimAt(Vector3 eye, Vector3 target, float now, RandomSource& random);

 private:
  Vector2 ErrorAt(float now, RandomSource& random);

  BotSkill skill_;
  bool tracking_ = false;
  float acquiredAt_ = 0.0f;
  Vector2 fromError_, toError_;  // points of the unit disc
  float wanderStart_ = 0.0f;
};

}  // namespace bf
