// The boot screen's face: while the start-up parameters are read it says so; when the read
// fails it shows why, with Retry.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class BootLoader;
class ErrorScreen;

class BootErrorView : public Component {
 public:
  Ref<BootLoader> boot;
  Ref<ErrorScreen> screen;

  void Update() override;
};

// Puts the view into this device's boot scene each time it loads.
void SetupBootErrorView();

}  // namespace bf
