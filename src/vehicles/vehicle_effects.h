// The burning and the explosion effects of a damaged vehicle, made from the match's effect
// templates at a vehicle's fume pivot.
#pragma once

namespace bf {

class GameObject;
class Transform;

// The fire, parented to `at` so that it rides along; null without a template or pivot.
GameObject* ShowVehicleFire(Transform* at);
// The explosion at `at`, gone again after a few seconds.
void ShowVehicleExplosion(Transform* at);

}  // namespace bf
