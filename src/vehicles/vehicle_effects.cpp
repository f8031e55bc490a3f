/*
 * Creates the fire and explosion objects from named templates at a pivot. The names come from the
 * current pool manager or, without one, from a default-constructed stand-by. Nothing here ends the
 * fire, while the explosion is scheduled for destruction as soon as it is made.
 */
#include "vehicles/vehicle_effects.h"

#include <string>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "weapons/weapons_pool_manager.h"

namespace bf {

namespace {

constexpr float EFFECT_LIFETIME = 4.0f;

GameObject* SpawnEffect(const std::string& name, Transform* at) {
  if (name.empty() || !at || !ObjectTemplates::Exists(name)) return nullptr;
  return ObjectTemplates::Instantiate(name, at->position(), at->rotation());
}

const std::string& EffectName(bool explosion) {
  // Static, because the function returns a reference into it.
  static const WeaponsPoolManager defaults;
  const WeaponsPoolManager* pools = WeaponsPoolManager::instance();
  if (!pools) pools = &defaults;
  return explosion ? pools->carExplosion : pools->carFire;
}

}  // namespace

GameObject* ShowVehicleFire(Transform* at) {
  GameObject* fire = SpawnEffect(EffectName(false), at);
  if (fire) fire->transform()->SetParent(at, true);
  return fire;
}

void ShowVehicleExplosion(Transform* at) {
  if (GameObject* boom = SpawnEffect(EffectName(true), at))
    Device::Current().world().Destroy(boom, EFFECT_LIFETIME);
}

}  // namespace bf
