// A game controller in the menu: the d-pad (or the left stick) moves a yellow frame between the
// widgets of the page in front (an open prompt or overlay before the page under it), A presses
// the framed one and B goes back (or closes the prompt, or cancels the wait).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class GameObject;
class Image;
class Selectable;
class ScreenManager;

class MenuGamepadNavigator : public Component {
 public:
  Ref<ScreenManager> manager;
  Ref<Image> frame;  // the focus frame, put over the framed widget
  Ref<Selectable> focused;

  // The widgets a press can reach now, in the layer in front.
  std::vector<Selectable*> Candidates() const;
  // Moves the frame to the nearest widget in `direction` (screen axes, y up).
  void MoveFocus(Vector2 direction);
  void PressFocused();
  void GoBack();

  void Update() override;
  void LateUpdate() override;

 private:
  GameObject* FrontLayer() const;
  void Frame(Selectable* target);
  bool stickHeld_ = false;
};

}  // namespace bf
