// The interface of one device: each frame it lays out the canvases, turns fingers and the
// mouse into pointer events on the widgets under them (press, release, click, drag, hover,
// scroll), runs the tweens and the immediate-mode overlay, and paints it all for the renderer.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/core/device.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_events.h"

namespace bf {

class Canvas;
class RectTransform;
class GameObject;

class UiSystem : public DeviceSystem {
 public:
  static constexpr int PRIORITY = -50;  // after the input system
  UiSystem();
  ~UiSystem() override;
  int Priority() const override { return PRIORITY; }
  void ReadInput() override;
  void Render() override;

  static UiSystem& Current();

  // Topmost element that catches pointers at a screen point, or null.
  GameObject* Raycast(Vector2 screen) const;
  // Everything under the point, topmost first.
  std::vector<GameObject*> RaycastAll(Vector2 screen) const;
  bool IsPointerOverGameObject(int pointerId) const;
  bool IsPointerOverGameObject() const;  // any pointer

  // The selected element (an input field being edited, the last pressed widget).
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go) { selected_.Reset(go); }

  float pixelDragThreshold = 10.0f;
  // Layout, events and painting can be switched off (a screen that is not shown).
  bool sendPointerEvents = true;
  // A device that shows nothing (a computer player) lays its canvases out only when a press
  // needs them, at most once a frame, and a widget's screen rectangle only the elements above
  // it; a finger that moves is hit tested against the last whole layout.
  bool layoutOnDemand = false;
  // Lays the canvases out unless that was done this frame.
  void EnsureLayout() const;
  // What `rt`'s screen rectangle needs, unless the whole layout was done this frame.
  void EnsureLayoutOf(const RectTransform& rt) const;

  // Painting into the device's overlay (the renderer calls it through the overlay layer).
  void Paint(struct OverlayFrame& frame);
  std::vector<Canvas*> SortedCanvases() const;

 private:
  void ProcessTouch(const struct Touch& t);
  void ProcessHover();
  void Press(PointerEventData& d);
  void Release(PointerEventData& d, bool canceled);
  void Move(PointerEventData& d);
  std::map<int, PointerEventData> pointers_;
  struct HeldObjects {
    Ref<GameObject> press, rawPress, drag;
  };
  std::map<int, HeldObjects> heldObjects_;
  Ref<GameObject> selected_;
  Ref<GameObject> hovered_;
  int painterId_ = 0;
  mutable long long laidOutFrame_ = -1;
};

// Sends an event to every enabled handler of type H on `go`; returns whether any got it.
template <class H, class Fn>
bool SendToHandlers(GameObject* go, Fn fn);
// The nearest object from `go` up its parents that has an enabled handler of type H.
template <class H>
GameObject* FindHandler(GameObject* go);

}  // namespace bf

#include "platform/core/game_object.h"

namespace bf {

template <class H, class Fn>
bool SendToHandlers(GameObject* go, Fn fn) {
  if (!go) return false;
  bool any = false;
  Ref<GameObject> alive(go);
  for (Component* c : go->GetComponents<Component>()) {
    if (!alive) break;
    if (auto* h = dynamic_cast<H*>(c); h && c->isActiveAndEnabled()) {
      fn(*h);
      any = true;
    }
  }
  return any;
}

template <class H>
GameObject* FindHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    for (Component* c : t->gameObject()->GetComponents<Component>())
      if (dynamic_cast<H*>(c) && c->isActiveAndEnabled()) return t->gameObject();
  return nullptr;
}

}  // namespace bf
