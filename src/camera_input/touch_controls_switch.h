// Shows the on-screen touch controls while touch input is used and small key hints while the
// keyboard and mouse are: a phone starts with the touch controls, a desktop with the hints;
// the first touch shows the controls, a key press or a mouse click hides them again.
// Headless devices (computer players, tests) keep the controls shown.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class GameObject;

class TouchControlsSwitch : public Component {
 public:
  Ref<GameObject> touchControls;  // the buttons and the stick
  Ref<GameObject> keyHints;       // the desktop's small hints
  // Follow the input kind (a windowed game); off: the touch controls stay shown.
  bool followInputKind = false;

  bool touchShown() const { return touchShown_; }
  void ShowTouch(bool touch);

  void Start() override;
  void Update() override;

 private:
  bool TouchSeen() const;
  bool DesktopInputSeen();
  bool touchShown_ = true;
  Vector2 lastMouse_;
};

}  // namespace bf
