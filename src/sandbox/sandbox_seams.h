// Where the sandbox reaches the modules above it on this device: the map's arena settings
// (limits, allowed categories, the space objects may stand in), the placement controls and
// the inventory panel of the in-match window. Each registers itself when it exists; a null
// entry is skipped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/game_types.h"
#include "platform/core/bounds.h"

namespace bf {

// The map's sandbox rules.
struct SandboxArena {
  int maxInvObjectsCount = 100;
  int maxVehiclesCount = 10;
  std::vector<InventoryCategoryType> allowedInvCategories;  // empty: every category
  // Where saved objects may be put back; an empty box allows anywhere.
  Bounds bounds;

  bool IsCategoryAllowed(InventoryCategoryType type) const;
  bool Inside(Vector3 p) const;
};

// The placement buttons of the in-match window.
class ISandboxControls {
 public:
  virtual ~ISandboxControls() = default;
  virtual void ShowSelectBtn(bool /*show*/) {}
  virtual void ShowDeselectBtn(bool /*show*/) {}
  // The remove and throw buttons together.
  virtual void ShowRemoveItemButton(bool /*show*/) {}
  virtual void ShowRotationPanel(bool /*show*/) {}
  virtual void ShowGetInCarBtn(bool /*show*/) {}
};

// The inventory panel as the sandbox sees it.
class ISandboxInventoryPanel {
 public:
  virtual ~ISandboxInventoryPanel() = default;
  virtual void CloseWidget() = 0;
};

struct SandboxSeams {
  SandboxArena arena;
  ISandboxControls* controls = nullptr;
  ISandboxInventoryPanel* panel = nullptr;
  // The text of a message key in the player's language; empty: the English texts.
  std::function<std::string(const char*)> text;

  static SandboxSeams& Current();
  // The message strip's text of `key` ("too_many_zombies", "too_many_vehicles").
  static std::string Text(const char* key);
};

}  // namespace bf
