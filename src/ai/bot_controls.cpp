#include "ai/bot_controls.h"

#include <cmath>

#include "camera_input/game_input_controller.h"
#include "camera_input/match_controls.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/ui_system.h"

namespace bf {

namespace {

GameObject* Widget(const std::string& name) {
  auto* rt = ui::Find<RectTransform>(name);
  return rt ? rt->gameObject() : nullptr;
}

}  // namespace

bool BotControls::Bind() {
  GameInputController* in = GameInputController::instance();
  if (!in) {
    input_.Reset(nullptr);
    return false;
  }
  if (input_.get() == in && stickArea_ && lookArea_ && fireButton_) return true;
  input_.Reset(in);
  stickArea_.Reset(Widget(MatchControls::JOYSTICK_AREA));
  lookArea_.Reset(Widget(MatchControls::LOOK_AREA));
  fireButton_.Reset(Widget(MatchControls::SHOOT));
  stickHeld_ = false;
  look_ = Grip::None;
  tapDown_ = false;
  return stickArea_ && lookArea_ && fireButton_;
}

void BotControls::BeginFrame() {
  if (!tapDown_) return;
  if (!tapReleaseDue_) {
    tapReleaseDue_ = true;
    return;
  }
  InputInjector::TouchUp(TAP_FINGER);
  tapDown_ = tapReleaseDue_ = false;
}

bool BotControls::bound() const { return input_ && stickArea_ && lookArea_ && fireButton_; }

GameInputController* BotControls::input() const { return input_.get(); }

// A point of `area` where the area itself is the topmost widget (buttons sit over the look
// area): its centre, or the first free point of a coarse grid over it.
Vector2 BotControls::FreePointOf(GameObject* area, Vector2 fallback) const {
  if (!area) return fallback;
  Rect r = ui::ScreenRect(area);
  UiSystem& ui = UiSystem::Current();
  auto isArea = [&](Vector2 p) {
    GameObject* hit = ui.Raycast(p);
    return hit && (hit == area || hit->transform()->IsChildOf(area->transform()));
  };
  if (isArea(r.center())) return r.center();
  for (int iy = 1; iy < 6; ++iy)
    for (int ix = 1; ix < 6; ++ix) {
      Vector2 p{r.x + r.width * static_cast<float>(ix) / 6.0f,
                r.y + r.height * static_cast<float>(iy) / 6.0f};
      if (isArea(p)) return p;
    }
  return r.center();
}

void BotControls::Move(Vector2 stick) {
  if (!bound()) return;
  if (stick.magnitude() < 0.05f) {
    if (stickHeld_) InputInjector::TouchUp(STICK_FINGER);
    stickHeld_ = false;
    return;
  }
  if (!stickHeld_) {
    Rect r = ui::ScreenRect(stickArea_.get());
    stickOrigin_ = FreePointOf(stickArea_.get(), r.center());
    stickAt_ = stickOrigin_;
    InputInjector::TouchDown(STICK_FINGER, stickOrigin_);
    stickHeld_ = true;
    return;  // the stick takes the finger this frame and follows it from the next
  }
  Vector2 at = stickOrigin_ + stick.normalized() * STICK_REACH;
  if ((at - stickAt_).magnitude() > 0.5f) {
    InputInjector::TouchMove(STICK_FINGER, at);
    stickAt_ = at;
  }
}

void BotControls::Grab(Grip grip) {
  GameObject* where = grip == Grip::Fire ? fireButton_.get() : lookArea_.get();
  gripAt_ = grip == Grip::Fire ? ui::ScreenCenter(where) : FreePointOf(where, ui::ScreenCenter(where));
  fingerAt_ = gripAt_;
  gripOffset_ = input_ ? input_->moveOffset : Vector2{};
  InputInjector::TouchDown(LOOK_FINGER, gripAt_);
  look_ = grip;
  lookPressedThisFrame_ = true;
}

void BotControls::Lift() {
  if (look_ != Grip::None) InputInjector::TouchUp(LOOK_FINGER);
  look_ = Grip::None;
}

void BotControls::Look(Vector2 offset, bool fire) {
  if (!bound()) return;
  GameInputController& in = *input_;
  Grip want = fire ? Grip::Fire : Grip::Look;
  if (look_ != want) {
    // Another hold: lift now, press again next frame (a finger cannot jump).
    if (look_ != Grip::None) {
      Lift();
      return;
    }
    Grab(want);
    return;
  }
  if (lookPressedThisFrame_) {
    // The controller took the grip at the offset it had when the press arrived.
    gripOffset_ = in.moveOffset;
    lookPressedThisFrame_ = false;
  }
  // Stay inside the pitch limits: at a limit the controller re-anchors the drag.
  offset.y = Mathf::Clamp(offset.y, GameInputController::MIN_LOOK_PITCH + 0.5f,
                          GameInputController::MAX_LOOK_PITCH - 0.5f);
  float gx = in._inwWidthGrad > 0 ? in._inwWidthGrad : 0.25f;
  float gy = in._inwHeightGrad > 0 ? in._inwHeightGrad : 0.25f;
  Vector2 at{gripAt_.x + (offset.x - gripOffset_.x) / gx, gripAt_.y + (offset.y - gripOffset_.y) / gy};
  if ((at - gripAt_).magnitude() > MAX_DRAG) {
    // Out of reach: let go and take a new grip (the next frames carry on from there).
    Lift();
    return;
  }
  if ((at - fingerAt_).magnitude() > 0.01f) {
    InputInjector::TouchMove(LOOK_FINGER, at);
    fingerAt_ = at;
  }
}

void BotControls::ReleaseLook() { Lift(); }

void BotControls::Retrigger() {
  if (look_ == Grip::Fire) Lift();
}

GameObject* BotControls::Button(const std::string& name) {
  Ref<GameObject>& known = buttons_[name];
  if (GameObject* go = known.get(); go && go->activeInHierarchy()) return go;
  known.Reset(Widget(name));
  return known.get();
}

bool BotControls::Tap(const std::string& widget) {
  if (!bound() || tapDown_) return false;
  GameObject* go = Button(widget);
  if (!go || !go->activeInHierarchy()) return false;
  InputInjector::TouchDown(TAP_FINGER, ui::ScreenCenter(go));
  tapDown_ = true;
  tapReleaseDue_ = false;
  return true;
}

void BotControls::ReleaseAll() {
  if (stickHeld_) InputInjector::TouchUp(STICK_FINGER);
  stickHeld_ = false;
  Lift();
  if (tapDown_) InputInjector::TouchUp(TAP_FINGER);
  tapDown_ = tapReleaseDue_ = false;
}

}  // namespace bf
