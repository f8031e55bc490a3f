/*
 * Adds the sandbox panels to a match window and stores them in the window's own references. The
 * inventory parts are built in every case; the save panel and its button need a pause window.
 */
#include "ui/sandbox_panels.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_factory.h"
#include "sandbox/sandbox_seams.h"
#include "ui/game_window.h"
#include "ui/inventary_widget.h"
#include "ui/inventory_input_controller.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_texts.h"
#include "ui/pause_window.h"
#include "ui/save_game_panel.h"

namespace bf {

namespace {

void AddSaveButton(PauseWindow& pause, SaveGamePanel& panel) {
  GameObject* window = pause.window.get();
  // The button goes into the pause panel's child named "Box"; without that child none is added.
  Transform* box = window ? window->transform()->Find("Box") : nullptr;
  if (!box) return;
  Ref<SaveGamePanel> save(&panel);
  Button* b = panel_kit::PillButton(box, "SaveWorldButton", menu_text::Get("panel_save_world_btn"),
                                    {0.5f, 0.5f}, {0, -12}, {260, 46}, ui::style::Blue);
  b->onClick.Subscribe(b, [save] {
    if (save) save->Open();
  });
}

}  // namespace

void BuildSandboxPanels(GameWindow& w, PauseWindow* pause) {
  SandboxSeams::Current().text = [](const char* key) { return menu_text::Get(key); };
  Transform* window = w.transform();
  GameObject* mainUI = w.MainUI.get();
  // Falls back to the window itself when there is no main interface object.
  Transform* root = mainUI ? mainUI->transform() : window;
  InventaryWidget* inventory = InventaryWidget::Build(root, window);
  w.inventaryWidget.Reset(inventory);
  w.inventoryInputController.Reset(InventoryInputController::Build(root));
  if (!pause) return;
  GameObject* pauseLayer = pause->window.get();
  // Placed under the pause panel when there is one, so hiding that panel hides this one too.
  SaveGamePanel* panel = SaveGamePanel::Build(pauseLayer ? pauseLayer->transform() : window);
  pause->saveGamePanel.Reset(panel->gameObject());
  AddSaveButton(*pause, *panel);
}

}  // namespace bf
