#include "ui/save_game_panel.h"

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/ui_factory.h"
#include "sandbox/sandbox_world.h"
#include "saves/game_saving_manager.h"
#include "ui/match_panels_kit.h"

namespace bf {

namespace {

using namespace panel_kit;

std::string Refusal(const char* problem) {
  std::string p = problem;
  if (p == "title_separator") return std::string("A name cannot contain ") + GameSavingManager::SEPARATOR;
  if (p == "title_too_long") return "That name is too long";
  return "The world could not be saved; the earlier saves are kept";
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
  if (typed.find(GameSavingManager::SEPARATOR) != std::string::npos) {
    if (status) status->text = Refusal("title_separator");
    return;
  }
  StartSequence(SaveCRT(std::move(typed)));
}

Sequence SaveGamePanel::SaveCRT(std::string typed) {
  saving_ = true;
  std::vector<InventoryItemData> items = SandboxWorld::Snapshot();
  if (status) status->text = "Saving " + std::to_string(items.size()) + " objects...";
  co_await WaitFrame{};  // the player sees the panel say so before the write
  std::string title = GameSavingManager::NewTitle(typed);
  std::string error;
  bool saved = GameSavingManager::SaveCurrentGameWithName(title, Device::Current().scenes().activeScene(),
                                                          items, &error);
  saving_ = false;
  if (!saved) {
    if (status) status->text = Refusal(error.c_str());
    co_return;
  }
  if (status) status->text = "Saved as \"" + title + "\"";
  co_await WaitSeconds{CLOSE_AFTER};
  Close();
}

SaveGamePanel* SaveGamePanel::Build(Transform* layer) {
  RectTransform* panelLayer = Layer(layer, "SaveGamePanel", false, true);
  auto* panel = panelLayer->gameObject()->AddComponent<SaveGamePanel>();
  Image* box = Box(panelLayer->transform(), "Box", {0.5f, 0.5f}, {0, 0}, {520, 300});
  Transform* t = box->transform();
  Label(t, "Title", "SAVE THE WORLD", 30, {0.5f, 1}, {0, -36}, {480, 44}, true);
  InputField* field = ui::CreateInputField(t, "GameNameInput", "Name of the world", 40);
  Place(field->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0, 34}, {440, 56});
  panel->gameNameInput.Reset(field);
  Text* status = Label(t, "Status", "", 19, {0.5f, 0.5f}, {0, -22}, {480, 30});
  status->wrap = true;
  panel->status.Reset(status);
  Ref<SaveGamePanel> self(panel);
  Button* save = PillButton(t, "SaveButton", "SAVE", {0.5f, 0}, {-110, 56}, {190, 60}, ui::style::Green);
  save->onClick.Subscribe(save, [self] {
    if (self) self->OnSaveBtnClick();
  });
  Button* cancel = PillButton(t, "CancelButton", "CANCEL", {0.5f, 0}, {110, 56}, {190, 60}, ui::style::Red);
  cancel->onClick.Subscribe(cancel, [self] {
    if (self) self->Close();
  });
  return panel;
}

}  // namespace bf
