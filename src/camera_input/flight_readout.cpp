/*
 * Writes height, speed and, for a plane, throttle and stall into one line of text while a
 * helicopter or plane is flown. Update gathers the values, and Line only formats them.
 */
#include "camera_input/flight_readout.h"

#include <cmath>
#include <string>

#include "platform/physics/flight_model.h"
#include "platform/ui/text.h"
#include "services/localization_manager.h"
#include "vehicles/heli_input_controller.h"
#include "vehicles/helicopter_controller.h"
#include "vehicles/plane_controller.h"
#include "vehicles/plane_input_controller.h"

namespace bf {

namespace {
constexpr float NO_GROUND = 500.0f;
}  // namespace

std::string FlightReadout::Line(float altitude, float speed, float throttle, bool stalled) {
  auto word = [](const char* key) { return LocalizatioManager::GetStringByKey(key); };
  int alt = static_cast<int>(std::lround(std::fmax(0.0f, altitude)));
  int spd = static_cast<int>(std::lround(speed));
  std::string line = word("hud_alt") + " " + std::to_string(alt) + " " + word("hud_metres") + "   " +
                     word("hud_speed") + " " + std::to_string(spd);
  // A negative throttle ends the line here, so the stall flag has no effect without a throttle.
  if (throttle < 0) return line;
  line += "   " + word("hud_throttle") + " " + std::to_string(std::lround(throttle * 100)) + "%";
  if (stalled) line += "   " + word("hud_stall");
  return line;
}

void FlightReadout::Update() {
  Text* t = text.get();
  if (!t) return;
  FlightModel* flight = nullptr;
  float throttle = -1;
  if (HelicopterController* heli = HeliInputController::myHeli()) {
    flight = heli->flight();
  } else if (PlaneController* plane = PlaneInputController::myPlane()) {
    flight = plane->flight();
    throttle = plane->throttle();
  }
  // With nothing flown the text keeps its last content.
  if (!flight) return;
  float speed = flight->airspeed();
  // A plane standing or rolling slowly is below stall speed too, so the warning needs it to be off
  // the ground.
  bool stalled = throttle >= 0 && !flight->grounded() && flight->forwardSpeed() < flight->wing.stallSpeed;
  // Over the edge of the map there is no ground below: the height itself is shown.
  float altitude = flight->altitudeOverGround(NO_GROUND);
  // A result of 500 or more counts as no ground found.
  if (altitude >= NO_GROUND) altitude = flight->transform()->position().y;
  t->text = Line(altitude, speed, throttle, stalled);
}

}  // namespace bf
