// A computer pilot for our helicopter or plane: it takes off, climbs to a cruising height over
// the ground, flies a loop through the points of a route and comes back to land where it took
// off, keeping count of the highest it flew. It works the same inputs a player does.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class FlightModel;
class HelicopterController;
class PlaneController;

class FlightAutopilot : public Component {
 public:
  enum class Phase { Waiting, TakeOff, Loop, Approach, Land, Landed };

  static constexpr float HELI_CRUISE = 28.0f;  // units over the ground
  static constexpr float PLANE_CRUISE = 40.0f;
  static constexpr float REACHED = 14.0f;  // units from a point (flat) that count as there
  static constexpr float PLANE_REACHED = 40.0f;
  static constexpr float APPROACH_LENGTH = 220.0f;  // a plane turns in this far behind the strip
  static constexpr float FINAL_LENGTH = 100.0f;     // and is in line with it, low, this far out
  static constexpr float FINAL_HEIGHT = 8.0f;
  static constexpr float GLIDE_SLOPE = 0.08f;  // height lost per unit flown on the way down
  static constexpr float CRUISE_SPEED = 1.8f;  // times the stall speed
  static constexpr float LANDING_SPEED = 1.25f;
  static constexpr float FLARE_HEIGHT = 4.0f;
  static constexpr float NO_GROUND = 500.0f;
  static constexpr float POINT_TIME = 30.0f;  // seconds before a point out of reach is dropped
  static constexpr float REPORT_EVERY = 5.0f;

  std::vector<Vector3> route;
  // The clear run ahead of where a plane starts (0: not known).
  float runwayLength = 0;
  float highestAltitude = 0;  // over the ground
  float distanceFlown = 0;
  Phase phase = Phase::Waiting;

  static const char* PhaseName(Phase p);
  // Stick x toward a point at `angle` degrees right of the heading (helicopter).
  static float TurnToward(float angleDeg) { return Mathf::Clamp(angleDeg / 30.0f, -1.0f, 1.0f); }
  // Signed flat angle (degrees, + right) from `forward` to the way to `target`.
  static float AngleTo(Vector3 pos, Vector3 forward, Vector3 target);

  void Update() override;
  void OnDestroy() override;

 private:
  void FlyHeli(HelicopterController& heli, float dt);
  void FlyPlane(PlaneController& plane, float dt);
  // The plane's stick for a wanted bank and pitch (degrees).
  static Vector2 PlaneStick(const Transform& t, float wantedBank, float wantedPitch);
  // The engine input that holds `wanted` units/s.
  static float HoldSpeed(float speed, float wanted);
  float Altitude(const FlightModel& flight, Vector3 pos) const;
  void Track(Vector3 pos, float altitude, float dt);
  void NextPoint();
  void Report(bool last);
  std::string Kind() const;
  int point_ = 0;
  int pointsDone_ = 0;
  int approachLeg_ = 0;
  float altitude_ = 0;
  float onPoint_ = 0, sinceReport_ = 0, landedFor_ = 0;
  bool hasLast_ = false, plane_ = false;
  Vector3 last_, home_, homeHeading_;
};

}  // namespace bf
