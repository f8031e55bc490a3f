/*
 * Turns a direction into look angles and back, and adds a drifting error to a bot's aim. AimAt
 * takes the exact angles and adds ErrorAt's point of the unit disc, scaled to degrees by Spread;
 * Acquire restarts both the drift and the narrowing.
 */
#include "ai/bot_aim.h"

#include <cmath>

namespace bf {

LookAngles LookAngles::Of(Vector3 d) {
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  return {std::atan2(d.x, d.z) * Mathf::Rad2Deg, std::atan2(d.y, flat) * Mathf::Rad2Deg};
}

Vector3 LookAngles::Direction() const {
  float y = yaw * Mathf::Deg2Rad, p = pitch * Mathf::Deg2Rad;
  return {std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
}

void BotAim::Acquire(float now, RandomSource& random) {
  tracking_ = true;
  acquiredAt_ = now;
  fromError_ = random.insideUnitCircle();
  toError_ = random.insideUnitCircle();
  wanderStart_ = now;
}

float BotAim::Spread(float now) const {
  if (!tracking_) return skill_.aimSpread;
  // Negative during the reaction delay, so Clamp01 holds t at 0 and the cone keeps its full width.
  // With settleTime 2, one second past the delay gives t = 0.5, halfway to settledSpread.
  float tracked = now - acquiredAt_ - skill_.reactionDelay;
  float t = skill_.settleTime > 0 ? Mathf::Clamp01(tracked / skill_.settleTime) : 1.0f;
  return Mathf::Lerp(skill_.aimSpread, skill_.settledSpread, t);
}

Vector2 BotAim::ErrorAt(float now, RandomSource& random) {
  float period = skill_.wanderPeriod > 0 ? skill_.wanderPeriod : 1.0f;
  while (now - wanderStart_ >= period) {
    fromError_ = toError_;
    toError_ = random.insideUnitCircle();
    // Advancing by whole periods rather than jumping to now keeps the drift continuous across a
    // slow frame.
    wanderStart_ += period;
    if (now - wanderStart_ > 10 * period) wanderStart_ = now;  // a long gap: start afresh
  }
  float t = (now - wanderStart_) / period;
  // Eased, so the hand settles at each offset before drifting on.
  t = t * t * (3.0f - 2.0f * t);
  return Vector2::Lerp(fromError_, toError_, t);
}

LookAngles BotAim::AimAt(Vector3 eye, Vector3 target, float now, RandomSource& random) {
  LookAngles exact = LookAngles::Of(target - eye);
  Vector2 e = ErrorAt(now, random) * Spread(now);
  return {exact.yaw + e.x, Mathf::Clamp(exact.pitch + e.y, -89.0f, 89.0f)};
}

}  // namespace bf
