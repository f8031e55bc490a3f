/*
 * Reads where objects lie on the screen and plays synthetic touches on a device. Each press, move
 * or release is injected inside a Device::Scope that closes before Tick, and gets a frame of its
 * own.
 */
#include "platform/ui/ui_query.h"

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace bf::ui {

Rect ScreenRect(const GameObject* go) {
  auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
  return rt ? rt->screenRect() : Rect{};
}

Vector2 ScreenCenter(const GameObject* go) { return ScreenRect(go).center(); }

void Tap(Device& device, Vector2 screen, int finger) {
  {
    Device::Scope s(device);
    InputInjector::TouchDown(finger, screen);
  }
  device.Tick();
  {
    Device::Scope s(device);
    InputInjector::TouchUp(finger);
  }
  device.Tick();
}

void TapObject(Device& device, const GameObject* go, int finger) {
  Vector2 p;
  {
    Device::Scope s(device);
    // Layout is brought up to date first, so the tap aims at the object's current place.
    Canvas::ForceUpdateCanvases();
    p = ScreenCenter(go);
  }
  Tap(device, p, finger);
}

void Drag(Device& device, Vector2 from, Vector2 to, int steps, int finger, bool release) {
  {
    Device::Scope s(device);
    InputInjector::TouchDown(finger, from);
  }
  device.Tick();
  // With 8 steps the first move lands an eighth of the way along and the last exactly on `to`.
  for (int i = 1; i <= steps; ++i) {
    {
      Device::Scope s(device);
      InputInjector::TouchMove(finger,
                               Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    }
    device.Tick();
  }
  if (!release) return;
  {
    Device::Scope s(device);
    InputInjector::TouchUp(finger);
  }
  device.Tick();
}

}  // namespace bf::ui
