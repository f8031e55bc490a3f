// Sends its object back to its pool a set time after it appears (bullet holes, effects).
#pragma once

#include "platform/core/component.h"

namespace bf {

class RecycleAfteTime : public Component {
 public:
  float time = 2;

  void OnEnable() override;

 private:
  Sequence RecycleLater();
};

}  // namespace bf
