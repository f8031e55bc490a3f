// The three tiny spinners of the aircraft models: a mounted gun's barrels (about x at 250
// degrees per second), a main rotor or propeller (about y at 500) and a tail rotor (about x at
// 500). They turn whenever they are switched on.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class Spinner : public Component {
 public:
  void Update() override;

 protected:
  virtual Vector3 DegreesPerSecond() const = 0;
};

class GunsSpining : public Spinner {
 protected:
  Vector3 DegreesPerSecond() const override { return {250, 0, 0}; }
};

class PropSpining : public Spinner {
 protected:
  Vector3 DegreesPerSecond() const override { return {0, 500, 0}; }
};

class PropTailSpining : public Spinner {
 protected:
  Vector3 DegreesPerSecond() const override { return {500, 0, 0}; }
};

}  // namespace bf
