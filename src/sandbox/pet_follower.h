// A pet trots after its player (the one who took it out of the inventory, then whoever carried
// it last): it keeps a few steps behind, runs when it has fallen far back, turns the
// way it goes and stands upright again after a tumble. It waits while it is carried or flies
// through the air, and a pet left very far behind (across the map, or when its player dropped
// in elsewhere) turns up at its player's side. A pet nobody has carried yet, as a saved world
// brings them back, stays where it stands. The device that carried it last drives it (grabbing
// moves the ownership); the others see it move through its transform sync.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class CharacterMotor;

class PetFollower : public Component {
 public:
  static constexpr float KEEP_DISTANCE = 2.5f;  // stands still this close to its player
  static constexpr float TROT_SPEED = 3.5f;
  static constexpr float RUN_DISTANCE = 9.0f;  // runs beyond this
  static constexpr float RUN_SPEED = 7.5f;
  static constexpr float LOST_DISTANCE = 45.0f;  // taken back to its player's side beyond this
  static constexpr float AIRBORNE_SPEED = 2.5f;  // rising or falling faster: thrown, not walking
  static constexpr float TURN_DEGREES_PER_SECOND = 300.0f;

  // The flat velocity that takes a pet at `from` toward its player at `to` (zero when close).
  static Vector3 StepToward(Vector3 from, Vector3 to);

  void FixedUpdate() override;

 private:
  CharacterMotor* OurPlayer() const;
  bool adopted_ = false;  // came while our player played, or carried since
  bool looked_ = false;
  void FaceAlong(Vector3 flatVelocity, float dt);
};

}  // namespace bf
