/*
 * Flies our helicopter or plane through a chain of phases by setting pilot inputs on the matching
 * input controller. Update picks the aircraft, and its fly method measures height, records
 * progress through Track, then acts on the current phase and decides when to move to the next. The
 * first step out of Waiting stores the starting position, which the return, the landing and the
 * height beyond the map all depend on. Headings are steered in proportion to a flat angle, and a
 * plane's landing may fall back to the approach.
 */
#include "vehicles/flight_autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/flight_model.h"
#include "vehicles/heli_input_controller.h"
#include "vehicles/helicopter_controller.h"
#include "vehicles/plane_controller.h"
#include "vehicles/plane_input_controller.h"

namespace bf {

namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

float FlatDistance(Vector3 a, Vector3 b) { return Flat(a - b).magnitude(); }

}  // namespace

const char* FlightAutopilot::PhaseName(Phase p) {
  switch (p) {
    case Phase::Waiting:
      return "waiting";
    case Phase::TakeOff:
      return "taking off";
    case Phase::Loop:
      return "flying the loop";
    case Phase::Approach:
      return "coming back";
    case Phase::Land:
      return "landing";
    case Phase::Landed:
      return "landed";
  }
  return "";
}

// Height is ignored. Heading along +z with the target at (10, 0, 10), cross and dot are both about
// 0.707, which gives 45 degrees to the right. Returns 0 when the target is almost straight above
// or below, or the heading is almost vertical, as no direction can be told there.
float FlightAutopilot::AngleTo(Vector3 pos, Vector3 forward, Vector3 target) {
  Vector3 to = Flat(target - pos), f = Flat(forward);
  if (to.sqrMagnitude() < 1e-4f || f.sqrMagnitude() < 1e-6f) return 0;
  to = to.normalized();
  f = f.normalized();
  float cross = f.z * to.x - f.x * to.z;  // > 0: the point lies to the right
  return std::atan2(cross, Vector3::Dot(f, to)) * Mathf::Rad2Deg;
}

std::string FlightAutopilot::Kind() const { return plane_ ? "plane" : "helicopter"; }

void FlightAutopilot::NextPoint() {
  ++pointsDone_;
  onPoint_ = 0;
  // point_ wraps round the route while pointsDone_ keeps counting, which is how the end of the
  // loop is noticed. The check avoids a modulo by zero.
  if (!route.empty()) point_ = (point_ + 1) % static_cast<int>(route.size());
}

void FlightAutopilot::Track(Vector3 pos, float altitude, float dt) {
  // The first step after a break has no earlier position, so the jump to it is not counted as
  // flown.
  if (hasLast_) distanceFlown += (pos - last_).magnitude();
  last_ = pos;
  hasLast_ = true;
  highestAltitude = std::max(highestAltitude, altitude);
  altitude_ = altitude;
  sinceReport_ += dt;
  if (sinceReport_ >= REPORT_EVERY) Report(false);
}

void FlightAutopilot::Report(bool last) {
  sinceReport_ = 0;
  char buf[160];
  std::snprintf(buf, sizeof buf,
                "vehicle: %s %s, %d m flown, highest %.1f m over the ground%s (now %.1f m up)",
                Kind().c_str(), PhaseName(phase), static_cast<int>(distanceFlown), highestAltitude,
                last ? " in all" : "", altitude_);
  Log::Info(buf);
}

float FlightAutopilot::Altitude(const FlightModel& flight, Vector3 pos) const {
  // NO_GROUND is passed in as the limit, and a result that reaches it is taken to mean no ground
  // below. home_ must be set before this is called.
  float alt = flight.altitudeOverGround(NO_GROUND);
  // Beyond the edge of the map there is no ground: the height over where it took off counts.
  return alt >= NO_GROUND ? pos.y - home_.y : alt;
}

void FlightAutopilot::Update() {
  float dt = Time::deltaTime();
  if (HelicopterController* heli = HeliInputController::myHeli()) {
    plane_ = false;
    FlyHeli(*heli, dt);
  } else if (PlaneController* plane = PlaneInputController::myPlane()) {
    plane_ = true;
    FlyPlane(*plane, dt);
  } else {
    // Forgets the last position, so getting into another aircraft elsewhere adds no distance.
    hasLast_ = false;
  }
}

void FlightAutopilot::OnDestroy() {
  // A pilot that did not take off has nothing to sum up.
  if (phase != Phase::Waiting) Report(true);
}

// --- the helicopter --------------------------------------------------------------------------

void FlightAutopilot::FlyHeli(HelicopterController& heli, float dt) {
  HeliInputController* input = HeliInputController::instance();
  FlightModel* flight = heli.flight();
  if (!input || !flight) return;
  Transform* t = heli.transform();
  Vector3 pos = t->position();
  // Must come before Altitude, which may measure from home_.
  if (phase == Phase::Waiting) home_ = pos;
  float alt = Altitude(*flight, pos);
  Track(pos, alt, dt);
  if (phase == Phase::Waiting) {
    phase = Phase::TakeOff;
    Log::Info("vehicle: the helicopter takes off");
  }
  // Climb input in proportion to the height missing: at 25 units it is 3 / 6 = 0.5, and from 6
  // units off it is full.
  float hold = std::clamp((HELI_CRUISE - alt) / 6.0f, -1.0f, 1.0f);
  switch (phase) {
    case Phase::TakeOff:
      input->SetPilotInputs({0, 0}, 1);
      // Moves on at 22.4 units, leaving the rest of the climb to the height hold.
      if (alt > HELI_CRUISE * 0.8f) phase = route.empty() ? Phase::Approach : Phase::Loop;
      break;
    case Phase::Loop: {
      onPoint_ += dt;
      // Loop is entered only with points in the route, so the index holds as long as the route is
      // not emptied in flight.
      Vector3 target = route[point_];
      if (FlatDistance(pos, target) < REACHED || onPoint_ > POINT_TIME) NextPoint();
      if (pointsDone_ >= static_cast<int>(route.size())) phase = Phase::Approach;
      float angle = AngleTo(pos, t->forward(), target);
      // Far off the heading it creeps and mostly turns, instead of flying a wide arc away from the
      // point.
      float forward = std::abs(angle) < 40 ? 1.0f : 0.3f;
      input->SetPilotInputs({TurnToward(angle), forward}, hold);
      break;
    }
    case Phase::Approach: {
      float d = FlatDistance(pos, home_);
      float angle = AngleTo(pos, t->forward(), home_);
      // Slows over the last 25 units: at 10 units out and well aligned the stick is at 0.4.
      float forward = std::clamp(d / 25.0f, 0.0f, 1.0f) * (std::abs(angle) < 40 ? 1.0f : 0.3f);
      input->SetPilotInputs({TurnToward(angle), forward}, hold);
      if (d < 4.0f) {
        phase = Phase::Land;
        Log::Info("vehicle: the helicopter lands");
      }
      break;
    }
    case Phase::Land:
      // Sinks at full input down to 6 units, then at half for a softer touchdown.
      input->SetPilotInputs({0, 0}, alt > 6 ? -1.0f : -0.5f);
      if (flight->grounded()) {
        // Time on the ground adds up across frames, so one brief touch does not count as landed.
        landedFor_ += dt;
        if (landedFor_ > 0.5f) {
          phase = Phase::Landed;
          Report(false);
        }
      }
      break;
    case Phase::Landed:
      input->SetPilotInputs({0, 0}, -0.2f);
      break;
    case Phase::Waiting:
      break;
  }
}

// --- the plane -------------------------------------------------------------------------------

float FlightAutopilot::HoldSpeed(float speed, float wanted) {
  // Between 95% and 105% of the wanted speed the engine is left alone, which avoids constant
  // switching: for 20 units/s it opens below 19 and closes above 21.
  if (speed < wanted * 0.95f) return -1;  // opens the throttle
  if (speed > wanted * 1.05f) return 1;
  return 0;
}

// Bank is positive with the right wing down. From level, a wanted bank of 40 gives full stick (40
// / 25, clamped), and at 30 degrees it eases to 0.4. Pitch reaches full stick at 12 degrees off.
Vector2 FlightAutopilot::PlaneStick(const Transform& t, float wantedBank, float wantedPitch) {
  float bank = std::asin(std::clamp(-t.right().y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  float pitch = std::asin(std::clamp(t.forward().y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  return {std::clamp((wantedBank - bank) / 25.0f, -1.0f, 1.0f),
          std::clamp((wantedPitch - pitch) / 12.0f, -1.0f, 1.0f)};
}

void FlightAutopilot::FlyPlane(PlaneController& plane, float dt) {
  PlaneInputController* input = PlaneInputController::instance();
  FlightModel* flight = plane.flight();
  if (!input || !flight) return;
  Transform* t = plane.transform();
  Vector3 pos = t->position();
  if (phase == Phase::Waiting) home_ = pos;
  float alt = Altitude(*flight, pos);
  float speed = flight->forwardSpeed();
  float stall = flight->wing.stallSpeed;
  Track(pos, alt, dt);
  if (phase == Phase::Waiting) {
    // The take-off direction is kept because the approach and the landing are laid out along it.
    homeHeading_ = Flat(t->forward()).normalized();
    phase = Phase::TakeOff;
    Log::Info("vehicle: the plane rolls for take-off");
  }
  // Height held by the nose; a turn by the bank.
  float climb = std::clamp((PLANE_CRUISE - alt) * 0.6f, -12.0f, 16.0f);
  // Close to the stall a steep nose would cost more speed, so the climb gives way to at most 2
  // degrees.
  if (speed < stall * 1.15f) climb = std::min(climb, 2.0f);
  switch (phase) {
    case Phase::TakeOff: {
      // The nose stays level for the roll and lifts to 10 degrees at 90% of the stall speed, with
      // the wings held level.
      float pitch = speed > stall * 0.9f ? 10.0f : 0.0f;
      Vector2 stick = PlaneStick(*t, 0, pitch);
      input->SetPilotInputs(stick, -1);
      if (alt > 12) phase = route.empty() ? Phase::Approach : Phase::Loop;
      break;
    }
    case Phase::Loop: {
      onPoint_ += dt;
      Vector3 target = route[point_];
      if (FlatDistance(pos, target) < PLANE_REACHED || onPoint_ > POINT_TIME) NextPoint();
      if (pointsDone_ >= static_cast<int>(route.size())) {
        phase = Phase::Approach;
        approachLeg_ = 0;
        Log::Info("vehicle: the plane comes back to land");
      }
      // Bank grows with the turn still to make and reaches its limit of 40 at about 33 degrees
      // off.
      float bank = std::clamp(AngleTo(pos, t->forward(), target) * 1.2f, -40.0f, 40.0f);
      input->SetPilotInputs(PlaneStick(*t, bank, climb), HoldSpeed(speed, stall * CRUISE_SPEED));
      break;
    }
    case Phase::Approach: {
      // Far out behind the strip it took off from, then in line with it, low.
      float out = approachLeg_ == 0 ? APPROACH_LENGTH : FINAL_LENGTH;
      // With home at the origin and a +z heading, the gates lie at z = -220 and then -100, so
      // passing both lines the plane up with the strip.
      Vector3 gate = home_ - homeHeading_ * out;
      float wanted = approachLeg_ == 0 ? PLANE_CRUISE * 0.6f : FINAL_HEIGHT;
      float pitch = std::clamp((wanted - alt) * 0.6f, -8.0f, 12.0f);
      float bank = std::clamp(AngleTo(pos, t->forward(), gate) * 1.2f, -40.0f, 40.0f);
      input->SetPilotInputs(PlaneStick(*t, bank, pitch), HoldSpeed(speed, stall * CRUISE_SPEED));
      // The leg is counted up only within 24 units of the gate, since && skips it otherwise. The
      // first gate makes it 1 and the approach goes on; the second makes it 2 and the landing
      // starts.
      if (FlatDistance(pos, gate) < PLANE_REACHED * 0.6f && ++approachLeg_ > 1) {
        phase = Phase::Land;
        Log::Info("vehicle: the plane lands");
      }
      break;
    }
    case Phase::Land: {
      // Down a glide path to the start of the strip; low over it the throttle closes and the
      // plane settles as it slows, then rolls to a stop on its brakes.
      Vector3 aim = home_ + homeHeading_ * 60.0f;
      // Positive while the start of the strip is still ahead, negative once it is passed.
      float toTouchdown = Vector3::Dot(Flat(home_ - pos), homeHeading_);
      // At 100 units out the path is 8 high, the same as the final gate, so the descent begins
      // without a step.
      float path = std::max(0.0f, toTouchdown) * GLIDE_SLOPE;
      float pitch = std::clamp((path - alt) * 1.2f - 3.0f, -10.0f, 5.0f);
      float engine = HoldSpeed(speed, stall * LANDING_SPEED);
      if (alt < FLARE_HEIGHT || flight->grounded() ||
          (runwayLength > 0 && -toTouchdown > runwayLength * 0.5f)) {
        // An engine input of 1 closes the throttle, overriding the speed hold above.
        engine = 1;
        pitch = alt > 1.0f ? -4.0f : 1.0f;
      }
      float bank = std::clamp(AngleTo(pos, t->forward(), aim) * 1.5f, -20.0f, 20.0f);
      input->SetPilotInputs(PlaneStick(*t, bank, pitch), engine);
      // Still in the air over the second half of the strip: round again.
      if (runwayLength > 0 && -toTouchdown > runwayLength * 0.5f && !flight->grounded() && alt > 1.0f) {
        phase = Phase::Approach;
        // Back to the far gate, so the plane has room to line up again. With a runway of 200 this
        // happens once it is more than 100 past the start and still flying; with no known length
        // it does not.
        approachLeg_ = 0;
        Log::Info("vehicle: the plane goes round again");
      }
      // Touching the ground is not enough: the plane must also have rolled almost to a stop.
      if (flight->grounded() && speed < 1.0f) {
        phase = Phase::Landed;
        Report(false);
      }
      break;
    }
    case Phase::Landed:
      input->SetPilotInputs({0, 0}, 1);
      break;
    case Phase::Waiting:
      break;
  }
}

}  // namespace bf
