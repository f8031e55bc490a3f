// Finding and working widgets from code: by object name, their place on the screen, and taps
// and drags through synthetic input (tests and computer players).
#pragma once

#include <string>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/render/geometry.h"

namespace bf::ui {

// The first live object with this name that has a T (searching the whole world).
template <class T>
T* Find(const std::string& name) {
  for (T* c : Device::Current().world().FindObjectsOfType<T>(true))
    if (c->gameObject()->name() == name) return c;
  return nullptr;
}

Rect ScreenRect(const GameObject* go);
Vector2 ScreenCenter(const GameObject* go);

// Each runs frames of `device`: a press and release at a point, a drag in steps.
void Tap(Device& device, Vector2 screen, int finger = 1);
void TapObject(Device& device, const GameObject* go, int finger = 1);
void Drag(Device& device, Vector2 from, Vector2 to, int steps = 8, int finger = 1, bool release = true);

}  // namespace bf::ui
