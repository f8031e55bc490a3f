// The settings page: vibration, the player's name, the interface language, the look
// sensitivity and the graphics quality. Leaving it with an empty name keeps the stored one and says so.
#pragma once

#include <functional>
#include <string>

#include "platform/core/object.h"
#include "ui/base_screen.h"

namespace bf {

class Button;
class InputField;
class Slider;
class Text;
class Toggle;
class Transform;

class SettingsScreen : public BaseScreen {
 public:
  Ref<Toggle> vibroToggle;
  Ref<InputField> nameInput;
  Ref<Text> nameMessage;
  Ref<Button> englishButton, russianButton;
  Ref<Slider> sensitivitySlider;
  Ref<Text> sensitivityLabel;
  Ref<Button> qualityButtons[4];  // auto, low, medium, high
  // Called after the language changed (the menu is built again in it).
  std::function<void()> languageChanged;

  void handleVibroChange(bool on);
  // Stores a name that passes the name rules; otherwise shows why and keeps the stored one.
  bool handlePlayerNameInput(const std::string& typed);
  void ChooseLanguage(const std::string& code);
  void handleSensitivityChange(float value);
  // "auto", "low", "medium" or "high": kept and applied at once.
  void ChooseQuality(const std::string& choice);
  void OnBackButtonClick() override;

  void OnShow() override;

 private:
  void ShowLanguage();
  void ShowQuality();
};

SettingsScreen* BuildSettingsScreen(Transform* canvas);

}  // namespace bf
