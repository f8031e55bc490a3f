// The sandbox inventory of the in-match window: a call button, and a panel with a tab per
// category the map allows and a grid of its items. Pressing an item spawns it in front of our
// character (items not bought show a lock and do nothing); a short lock covers the panel after
// a choice so that one press makes one object.
#pragma once

#include <vector>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "sandbox/sandbox_seams.h"
#include "ui/hud_seams.h"

namespace bf {

class GameObject;
class InventaryItemButton;
class RectTransform;
class Transform;
struct InventoryCategory;
struct InventoryObjectTemplate;

class InventaryWidget : public Component, public IInventoryWidget, public ISandboxInventoryPanel {
 public:
  static constexpr float LOCK_SECONDS = 0.9f;
  static constexpr float PET_LOCK_SECONDS = 3.0f;

  Ref<RectTransform> categoriesTabsContainer, itemsContainer;
  Ref<RectTransform> window;
  Ref<GameObject> mainCallBtn;
  Ref<GameObject> loadingLockPanel;
  std::vector<Ref<InventaryItemButton>> items;
  std::vector<Ref<InventaryItemButton>> tabs;

  void Show() override;
  void CloseWidget() override;
  void ShawAllInventoryWidgetUI(bool show) override;
  void ShawInventoryCallBtn(bool show) override;
  bool isOpen() const;

  // The categories shown: the catalog's, in order, that the map allows.
  static std::vector<const InventoryCategory*> Categories();
  void BuildItems(const InventoryCategory& category);
  void OnItemClick(const InventoryObjectTemplate& item);
  InventoryCategoryType shownCategory() const { return shown_; }

  // The call button and the panel under the window's `root`.
  static InventaryWidget* Build(Transform* root, Transform* window);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BuildTabs();
  void Unlock();
  InventoryCategoryType shown_ = InventoryCategoryType::Props;
};

}  // namespace bf
