// How the car camera follows a car or a horse: height over it, distance behind, a fixed pitch
// and how much the distance grows with speed. Carried by each car and horse.
#pragma once

namespace bf {

struct CarCamParams {
  float height = 2.94f;
  float diastance = 7.12f;  // the follow distance at rest
  float angle = 0.0f;       // degrees of fixed pitch
  float speedDistanceK = 0.5f;
};

}  // namespace bf
