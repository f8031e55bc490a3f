// Where the in-match window reaches panels that other parts of the game put into it: the
// sandbox inventory, the result tables, the side choice, the chat keyboard and the vehicles
// that carry a floating tag. Each is an interface its component implements; the window keeps
// a reference that goes empty when the component is destroyed, and skips the call then.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace bf {

class CharacterMotor;
class Transform;

// A reference to a component through one of the interfaces it implements.
template <class I>
class SeamRef {
 public:
  SeamRef() = default;
  void Reset(Component* c = nullptr) { ref_.Reset(c); }
  I* get() const { return dynamic_cast<I*>(ref_.get()); }
  I* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  Ref<Component> ref_;
};

// The sandbox inventory panel.
class IInventoryWidget {
 public:
  virtual ~IInventoryWidget() = default;
  virtual void Show() = 0;
  virtual void CloseWidget() = 0;
  virtual void ShawAllInventoryWidgetUI(bool show) = 0;
  virtual void ShawInventoryCallBtn(bool show) = 0;
};

// A result table: the death-match table uses Show / Hide, the others ShowTable / HideTable.
class IResultTable {
 public:
  virtual ~IResultTable() = default;
  virtual void Show() {}
  virtual void Hide() {}
  virtual void ShowTable() {}
  virtual void HideTable() {}
};

// The side-choice panel at the start of a match.
class ITeamSelectionPanel {
 public:
  virtual ~ITeamSelectionPanel() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

// The chat's message keyboard.
class IChatInput {
 public:
  virtual ~IChatInput() = default;
  virtual void OpenKeyboard() = 0;
};

// A vehicle as its floating tag sees it.
class IHudVehicle {
 public:
  virtual ~IHudVehicle() = default;
  virtual int ViewId() const = 0;
  virtual Transform* hudPivot() const = 0;
  virtual CharacterMotor* myDriver() const = 0;
};

}  // namespace bf
