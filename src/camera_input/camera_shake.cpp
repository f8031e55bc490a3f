/*
 * Turns blast news into a fading camera offset: OnBlast adds strength, LateUpdate shifts the
 * camera and Update removes exactly that shift next frame.
 */
#include "camera_input/camera_shake.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "weapons/blast_news.h"

namespace bf {

void CameraShake::Awake() {
  BlastNews::Current().Blasted.Subscribe(this, [this](Vector3 at, float radius) { OnBlast(at, radius); });
}

void CameraShake::OnBlast(Vector3 at, float radius) {
  float reach = std::max(radius, 1.0f) * REACH;
  float distance = Vector3::Distance(at, transform()->position());
  if (distance >= reach) return;
  // A blast of radius 5 reaches 20, so at distance 5 it adds 0.75; further blasts add up to at
  // most 1.
  strength_ = std::min(1.0f, strength_ + (1 - distance / reach));
}

void CameraShake::Update() {
  // The cameras place themselves from where they left the camera, without the shake.
  transform()->SetPosition(transform()->position() - applied_);
  // Cleared so that a frame without shaking has nothing to take back.
  applied_ = Vector3::zero();
}

void CameraShake::LateUpdate() {
  if (strength_ <= 0) return;
  // Squaring softens the tail: strength 0.5 gives a quarter of the full offset.
  float amount = strength_ * strength_ * MAX_OFFSET;
  applied_ = random_.insideUnitSphere() * amount;
  transform()->SetPosition(transform()->position() + applied_);
  strength_ = std::max(0.0f, strength_ - DECAY * Time::deltaTime());
}

}  // namespace bf
