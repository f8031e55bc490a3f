// Player statistics: the experience total that shop purchases, result tables and destroyed
// vehicles add to, and the change event the level bar listens to.
#pragma once

#include "platform/core/event.h"

namespace bf {

class StatisticsManager {
 public:
  // Adds `val` to the stored experience total, then raises ExpChanged.
  static void AddExp(int val);
  // Raised after every change of the total (the level bar redraws).
  static Event<>& ExpChanged();
};

}  // namespace bf
