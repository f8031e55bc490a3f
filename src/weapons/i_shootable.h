// The owner of a weapon that relays synchronised shots: the character and the armed vehicles.
#pragma once

#include "platform/core/math.h"

namespace bf {

class IShootable {
 public:
  virtual ~IShootable() = default;
  virtual void StartShoot(float holdStrength) = 0;
  virtual void StopShooting() = 0;
  // Sends "PushBulletRPC" (muzzle position, direction as Euler degrees, time) to all devices.
  virtual void PushBulletForRPC(Vector3 pos, Vector3 rot, float timeSinceGameStart) = 0;
};

// The character, which also relays thrown projectiles ("ThrowBulletRPC").
class IIShootableThrowable {
 public:
  virtual ~IIShootableThrowable() = default;
  virtual void ThrowBulletForRPC(Vector3 pos, Vector3 rot, float strength) = 0;
};

}  // namespace bf
