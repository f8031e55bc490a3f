// The computer player's hands on the match controls: one finger on the floating stick, one that
// drags the view (on the look area, or on the fire button while firing, as people play) and one
// that taps buttons. Everything goes in as synthetic touches on the current device, seen by
// the controls from the next frame on.
#pragma once

#include <map>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class GameInputController;
class GameObject;

class BotControls {
 public:
  // Far from the mouse's finger 0 and from a person's fingers on the same screen.
  static constexpr int STICK_FINGER = 21;
  static constexpr int LOOK_FINGER = 22;
  static constexpr int TAP_FINGER = 23;
  static constexpr float STICK_REACH = 60.0f;  // pixels from where the stick was pressed
  static constexpr float MAX_DRAG = 260.0f;    // pixels before the look finger takes a new grip

  // Finds the controls of the current device; false while there are none.
  bool Bind();
  // Start of the bot's frame: lets go of a button tapped the frame before.
  void BeginFrame();
  bool bound() const;
  GameInputController* input() const;

  // Movement relative to the character: x right, y forward, each -1..1; zero lets go.
  void Move(Vector2 stick);
  // Drags the view until the input's look offset (degrees, GameInputController::moveOffset)
  // is `offset`; `fire` holds the fire button with this finger meanwhile.
  void Look(Vector2 offset, bool fire);
  // Lifts the look finger (stops firing).
  void ReleaseLook();
  // Lifts the finger off the fire button for a frame, so the next Look with `fire` presses it
  // again: single-shot weapons fire once per press.
  void Retrigger();
  // Presses and releases the widget of this name (when it is shown and nothing else is
  // tapping); false when it could not.
  bool Tap(const std::string& widget);
  void ReleaseAll();

  bool firing() const { return look_ == Grip::Fire; }
  bool stickHeld() const { return stickHeld_; }

 private:
  enum class Grip { None, Look, Fire };
  Vector2 FreePointOf(GameObject* area, Vector2 fallback) const;
  void Grab(Grip grip);
  void Lift();
  // A button by name, found again only when the one found before is gone or hidden.
  GameObject* Button(const std::string& name);

  Ref<GameInputController> input_;
  Ref<GameObject> stickArea_, lookArea_, fireButton_;
  bool stickHeld_ = false;
  Vector2 stickOrigin_, stickAt_;
  Grip look_ = Grip::None;
  bool lookPressedThisFrame_ = false;
  Vector2 gripAt_, fingerAt_, gripOffset_;
  bool tapDown_ = false;
  bool tapReleaseDue_ = false;
  std::map<std::string, Ref<GameObject>, std::less<>> buttons_;
};

}  // namespace bf
