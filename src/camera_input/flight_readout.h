// The small instrument line while our character flies: height over the ground, speed and, in a
// plane, the throttle and a stall warning.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class Text;

class FlightReadout : public Component {
 public:
  Ref<Text> text;

  // The line for these values (throttle < 0: a helicopter, which has none).
  static std::string Line(float altitude, float speed, float throttle, bool stalled);

  void Update() override;
};

}  // namespace bf
