/*
 * Adds a yaw step each frame, scaled by frame time, about the parent's vertical axis.
 */
#include "economy/shop_stand_turner.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace bf {

void ShopStandTurner::Update() {
  Transform* t = transform();
  t->SetLocalRotation(Quaternion::Euler(0, degreesPerSecond * Time::deltaTime(), 0) * t->localRotation());
}

}  // namespace bf
