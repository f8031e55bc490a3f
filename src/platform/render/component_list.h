// The enabled components of one kind on the current device, kept by their OnEnable/OnDisable
// hooks so that drawing never scans the whole world.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/device.h"

namespace bf {

template <class T>
class ComponentList {
 public:
  static ComponentList& Current() { return Device::Current().Get<ComponentList<T>>(); }
  void Add(T* c) {
    if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
  }
  void Remove(T* c) { std::erase(items_, c); }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

// Base for components that join their kind's list while enabled.
template <class T>
class ListedComponent : public Component {
 public:
  void OnEnable() override { ComponentList<T>::Current().Add(static_cast<T*>(this)); }
  void OnDisable() override { ComponentList<T>::Current().Remove(static_cast<T*>(this)); }
  void OnDestroy() override { ComponentList<T>::Current().Remove(static_cast<T*>(this)); }
};

}  // namespace bf
