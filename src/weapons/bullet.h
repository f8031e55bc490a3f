// A straight mover: each time it is enabled it travels `shootDistance` at `shootSpeed`, then
// leaves an explosion where it stopped and goes back to its pool.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace bf {

class Bullet : public Component {
 public:
  std::string explosionTemplate;
  float shootDistance = 20;
  float shootSpeed = 20;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Sequence Fly();
};

}  // namespace bf
