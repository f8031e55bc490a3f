/*
 * Takes a world name, checks it and writes the sandbox in a sequence that reports progress in the
 * status line. The saving_ flag spans the sequence from its start to the end of the write;
 * meanwhile further saves and Close are ignored. Disabling the panel resets the flag, so it can be
 * used again when reopened.
 */
#include "ui/save_game_panel.h"

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/ui_factory.h"
#include "sandbox/sandbox_world.h"
#include "saves/game_saving_manager.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_texts.h"

namespace bf {

namespace {

using namespace panel_kit;

// Turns a problem code into text for the player; a code not listed here gets the general failure
// message.
std::string Refusal(const char* problem) {
  std::string p = problem;
  if (p == "title_separator") return menu_text::Format("panel_save_separator", GameSavingManager::SEPARATOR);
  if (p == "title_too_long") return menu_text::Get("panel_save_too_long");
  return menu_text::Get("panel_save_failed");
}

}  // namespace

void SaveGamePanel::Open() {
  gameObject()->SetActive(true);
  if (status) status->text = "";
  if (gameNameInput) gameNameInput->ActivateInputField();
}

void SaveGamePanel::Close() {
  if (!saving_) gameObject()->SetActive(false);
}

void SaveGamePanel::OnSaveBtnClick() {
  if (saving_) return;
  std::string typed = gameNameInput ? gameNameInput->text() : "";
  // Checked before the sequence starts, so a name with the separator writes nothing and stays in
  // the field for correction.
  if (typed.find(GameSavingManager::SEPARATOR) != std::string::npos) {
    if (status) status->text = Refusal("title_separator");
    return;
  }
  StartSequence(SaveCRT(std::move(typed)));
}

Sequence SaveGamePanel::SaveCRT(std::string typed) {
  saving_ = true;
  // Taken before the wait, so the number shown is the number written even if the world changes
  // during that frame.
  std::vector<InventoryItemData> items = SandboxWorld::Snapshot();
  if (status) status->text = menu_text::Format("panel_saving", std::to_string(items.size()));
  co_await WaitFrame{};  // the player sees the panel say so before the write
  std::string title = GameSavingManager::NewTitle(typed);
  std::string error;
  bool saved = GameSavingManager::SaveCurrentGameWithName(title, Device::Current().scenes().activeScene(),
                                                          items, &error);
  // Must be cleared before Close below, which refuses to hide the panel while it is set. Clearing
  // it ahead of the failure branch also lets the player try again.
  saving_ = false;
  if (!saved) {
    if (status) status->text = Refusal(error.c_str());
    co_return;
  }
  if (status) status->text = menu_text::Format("panel_saved_as", title);
  // Leaves the saved title readable for a moment before the panel closes.
  co_await WaitSeconds{CLOSE_AFTER};
  Close();
}

SaveGamePanel* SaveGamePanel::Build(Transform* layer) {
  RectTransform* panelLayer = Layer(layer, "SaveGamePanel", false, true);
  auto* panel = panelLayer->gameObject()->AddComponent<SaveGamePanel>();
  Image* box = Box(panelLayer->transform(), "Box", {0.5f, 0.5f}, {0, 0}, {520, 300});
  Transform* t = box->transform();
  Label(t, "Title", menu_text::Get("panel_save_world"), 30, {0.5f, 1}, {0, -36}, {480, 44}, true);
  InputField* field = ui::CreateInputField(t, "GameNameInput", menu_text::Get("panel_save_world_name"), 40);
  Place(field->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0, 34}, {440, 56});
  panel->gameNameInput.Reset(field);
  Text* status = Label(t, "Status", "", 19, {0.5f, 0.5f}, {0, -22}, {480, 30});
  status->wrap = true;
  panel->status.Reset(status);
  // Both button handlers share this reference and check it before calling the panel.
  Ref<SaveGamePanel> self(panel);
  Button* save = PillButton(t, "SaveButton", menu_text::Get("panel_save"), {0.5f, 0}, {-110, 56}, {190, 60},
                            ui::style::Green);
  save->onClick.Subscribe(save, [self] {
    if (self) self->OnSaveBtnClick();
  });
  Button* cancel = PillButton(t, "CancelButton", menu_text::Get("cancel"), {0.5f, 0}, {110, 56}, {190, 60},
                              ui::style::Red);
  cancel->onClick.Subscribe(cancel, [self] {
    if (self) self->Close();
  });
  return panel;
}

}  // namespace bf
