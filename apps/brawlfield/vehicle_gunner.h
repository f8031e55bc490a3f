// With `--autoplay` in an armed vehicle the computer also works the trigger: it fires the
// mounted gun while an enemy stands in its line of fire, within the gun's reach, and lets
// go when nobody does. Every burst is logged.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {
class CharacterMotor;
class Vehicle;
}  // namespace bf

namespace bf::app {

class VehicleGunner : public Component {
 public:
  static constexpr float REACH = 70.0f;        // units
  static constexpr float CONE_DEGREES = 9.0f;  // off the vehicle's heading
  static constexpr float LOOK_EVERY = 0.2f;    // seconds between two looks

  // Whether an enemy at `target` is in the line of fire of a gun at `from` facing `forward`.
  static bool InLineOfFire(Vector3 from, Vector3 forward, Vector3 target);

  void Update() override;
  void OnDestroy() override;

 private:
  bool EnemyInFront(const CharacterMotor& ours, const Vehicle& vehicle) const;
  void SetTrigger(CharacterMotor* ours, bool held);
  float sinceLook_ = 0;
  bool held_ = false;
  int bursts_ = 0;
};

}  // namespace bf::app
