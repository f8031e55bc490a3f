// The long-lived scene object "Firebase" that the remote database client's append and remove
// requests belong to, and the switch that logs every request's outcome.
#pragma once

#include "platform/core/component.h"

namespace bf {

class FirebaseManager : public Component {
 public:
  // The current device's manager, or null.
  static FirebaseManager* instance();
  // The manager, created on first use on a scene object "Firebase" that survives scene loads.
  static FirebaseManager* Instance();
  // When true every request's outcome is logged (without its auth value).
  static bool& DebugAction();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace bf
