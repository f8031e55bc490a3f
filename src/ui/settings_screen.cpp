/*
 * Builds the settings page and links its controls to the stores behind them. One builder per row
 * creates the controls, keeps references on the page and subscribes callbacks that call its
 * handlers. A handler writes to the store first and then redraws from what the store returns, so
 * the page shows what was kept, not what was asked for. OnShow reloads the controls through the
 * setters that don't notify, so loading a value isn't taken for a change by the player.
 */
#include "ui/settings_screen.h"

#include <cstdio>

#include "camera_input/look_sensitivity.h"
#include "data/storage_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_factory.h"
#include "services/quality_setting.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_screen_kit.h"
#include "ui/menu_texts.h"
#include "ui/player_name_rules.h"

namespace bf {

namespace {

using namespace menu_kit;

// Column positions from the card's centre: captions sit at LEFT, and controls are offset from
// RIGHT.
constexpr float LEFT = -230, RIGHT = 170;
// The graphics-quality choices, in the order of their buttons, with their texts' keys.
constexpr const char* QUALITY_CHOICES[] = {"auto", "low", "medium", "high"};
// Matched to QUALITY_CHOICES by index. Both arrays, the page's qualityButtons and the loops that
// run to 4 must change together.
constexpr const char* QUALITY_TEXTS[] = {"quality_auto", "quality_low", "quality_medium", "quality_high"};

// Gives one decimal, so 1.5 reads "1.5×". The snprintf size limit cuts a longer result short
// instead of overrunning the buffer.
std::string SensitivityText(float v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f×", v);
  return buf;
}

void BuildNameRow(SettingsScreen& s, Transform* t) {
  Caption(t, "NameCaption", "your_name", CENTER, {LEFT, 130}, {360, 34});
  InputField* field = Field(t, "NameInput", "your_name", CENTER, {RIGHT, 130}, {360, 58});
  field->contentType = InputField::ContentType::Name;
  // The callback holds the page by plain reference, so the page must still exist whenever the
  // field fires. The handler's result is dropped here because it has already shown the message
  // itself.
  field->onEndEdit.Subscribe(&s, [&s](const std::string& typed) { s.handlePlayerNameInput(typed); });
  s.nameInput.Reset(field);
  Text* message = panel_kit::Label(t, "NameMessage", "", 18, CENTER, {RIGHT - 20, 88}, {480, 26});
  message->color = WARNING;
  s.nameMessage.Reset(message);
}

void BuildVibrationRow(SettingsScreen& s, Transform* t) {
  Caption(t, "VibrationCaption", "vibration", CENTER, {LEFT, 45}, {360, 34});
  // The stored value goes in at creation, before the subscription below, so building the row
  // doesn't write the setting back.
  Toggle* toggle = ui::CreateToggle(t, "VibroToggle", "", StorageController::IsVibroAllowed() != 0);
  panel_kit::Place(toggle->GetComponent<RectTransform>(), CENTER, {RIGHT + 130, 45}, {60, 56});
  toggle->onValueChanged.Subscribe(&s, [&s](bool on) { s.handleVibroChange(on); });
  s.vibroToggle.Reset(toggle);
}

void BuildLanguageRow(SettingsScreen& s, Transform* t) {
  Caption(t, "LanguageCaption", "language", CENTER, {LEFT, -35}, {360, 34});
  // The two language names are written out and not looked up by key, so they read the same in
  // whichever language is on.
  s.englishButton.Reset(Pill(s, t, "EnglishButton", "English", CENTER, {RIGHT - 90, -35}, {170, 56},
                             UNSELECTED, [&s] { s.ChooseLanguage("en"); }));
  s.russianButton.Reset(Pill(s, t, "RussianButton", "Русский", CENTER, {RIGHT + 90, -35}, {170, 56},
                             UNSELECTED, [&s] { s.ChooseLanguage("ru"); }));
}

void BuildSensitivityRow(SettingsScreen& s, Transform* t) {
  Caption(t, "SensitivityCaption", "look_sensitivity", CENTER, {LEFT, -115}, {360, 34});
  // The slider's ends are the limits of LookSensitivity, so a change of range there needs no edit
  // here.
  Slider* slider = ui::CreateSlider(t, "SensitivitySlider", LookSensitivity::MIN, LookSensitivity::MAX,
                                    LookSensitivity::Get());
  panel_kit::Place(slider->GetComponent<RectTransform>(), CENTER, {RIGHT - 30, -115}, {300, 40});
  slider->onValueChanged.Subscribe(&s, [&s](float v) { s.handleSensitivityChange(v); });
  s.sensitivitySlider.Reset(slider);
  s.sensitivityLabel.Reset(panel_kit::Label(t, "SensitivityValue", SensitivityText(LookSensitivity::Get()),
                                            24, CENTER, {RIGHT + 170, -115}, {90, 34}, true));
}

void BuildQualityRow(SettingsScreen& s, Transform* t) {
  Caption(t, "QualityCaption", "graphics", CENTER, {LEFT, -195}, {360, 34});
  for (int i = 0; i < 4; ++i) {
    // A copy for the callback to own. The x positions below come to 20, 120, 220 and 320, and
    // pills 94 wide leave gaps of 6.
    std::string choice = QUALITY_CHOICES[i];
    s.qualityButtons[i].Reset(Pill(s, t, "Quality_" + choice, menu_text::Get(QUALITY_TEXTS[i]), CENTER,
                                   {RIGHT - 150 + 100.0f * static_cast<float>(i), -195}, {94, 50}, UNSELECTED,
                                   [&s, choice] { s.ChooseQuality(choice); }));
  }
}

}  // namespace

void SettingsScreen::handleVibroChange(bool on) { StorageController::SetIsVibroAllowed(on ? 1 : 0); }

// Stores the name as the rules return it, not the raw text. A refusal is shown as its own text,
// unless the typed or checked name is empty: then the message names the one that stays. Returns
// whether the name was accepted.
bool SettingsScreen::handlePlayerNameInput(const std::string& typed) {
  player_name::Check check = player_name::Examine(typed);
  if (!check.refusal) {
    Log::Info("handlePlayerNameInput = " + check.name);
    StorageController::SetPlayerName(check.name);
  }
  std::string kept = StorageController::PlayerName();
  if (nameMessage) {
    nameMessage->text = !check.refusal                        ? ""
                        : typed.empty() || check.name.empty() ? menu_text::Get("name_kept") + kept
                                                              : menu_text::Get(check.refusal);
  }
  // Puts the stored name back in the field, which also replaces a refused entry.
  if (nameInput) nameInput->SetTextWithoutNotify(kept);
  return !check.refusal;
}

void SettingsScreen::ChooseLanguage(const std::string& code) {
  // Choosing the current language again stops here, so the menu isn't rebuilt for nothing.
  if (code == menu_text::Language()) return;
  menu_text::SetLanguage(code);
  ShowLanguage();
  // Keep this last: the menu is built again in response, so nothing after it should rely on this
  // page's controls.
  if (languageChanged) languageChanged();
}

void SettingsScreen::ShowLanguage() {
  std::string code = menu_text::Language();
  if (englishButton) MarkChosen(*englishButton, code == "en");
  if (russianButton) MarkChosen(*russianButton, code == "ru");
}

void SettingsScreen::handleSensitivityChange(float value) {
  LookSensitivity::Set(value);
  // Reads the value back after Set, so the label shows what was kept even if that differs from the
  // slider.
  if (sensitivityLabel) sensitivityLabel->text = SensitivityText(LookSensitivity::Get());
}

void SettingsScreen::ChooseQuality(const std::string& choice) {
  if (QualitySetting::Choose(choice)) Log::Info("graphics quality " + choice);
  // Runs whether or not Choose accepted the choice, so the marks stay true to the stored one.
  ShowQuality();
}

void SettingsScreen::ShowQuality() {
  std::string chosen = QualitySetting::Stored();
  for (int i = 0; i < 4; ++i)
    if (qualityButtons[i]) MarkChosen(*qualityButtons[i], chosen == QUALITY_CHOICES[i]);
}

void SettingsScreen::OnBackButtonClick() {
  // A name still being typed is committed by the same rules: an empty one keeps the old name.
  if (nameInput && nameInput->isFocused()) nameInput->DeactivateInputField();
  // The result is ignored on purpose: a refused name doesn't hold the player on the page.
  if (nameInput) handlePlayerNameInput(nameInput->text());
  MoveToPreviousScreen();
}

void SettingsScreen::OnShow() {
  BaseScreen::OnShow();
  if (nameInput) nameInput->SetTextWithoutNotify(StorageController::PlayerName());
  // Clears a message left from an earlier visit.
  if (nameMessage) nameMessage->text = "";
  if (vibroToggle) vibroToggle->SetIsOnWithoutNotify(StorageController::IsVibroAllowed() != 0);
  if (sensitivitySlider) sensitivitySlider->SetValueWithoutNotify(LookSensitivity::Get());
  ShowLanguage();
  ShowQuality();
}

// The toggle and slider are created with stored values, but the name and the chosen marks are
// filled in by OnShow. The lowest pills reach 220 below the card's centre and its edge is at 225,
// so another row needs a taller card.
SettingsScreen* BuildSettingsScreen(Transform* canvas) {
  auto* s = TitledPage<SettingsScreen>(canvas, "SettingsScreen", "settings");
  Transform* page = s->transform();
  Transform* t = Card(page, "SettingsCard", {0, -40}, {900, 450})->transform();
  BuildNameRow(*s, t);
  BuildVibrationRow(*s, t);
  BuildLanguageRow(*s, t);
  BuildSensitivityRow(*s, t);
  BuildQualityRow(*s, t);
  return s;
}

}  // namespace bf
