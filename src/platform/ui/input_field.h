// A text box: pressing it opens the on-screen keyboard (the system's text input on desktop),
// typed text is checked against the content type and the character limit, the placeholder
// shows while it is empty, and return or pressing elsewhere ends the edit.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace bf {

class TouchScreenKeyboard;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, Password };
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  // letters; 0 = no limit
  ContentType contentType = ContentType::Standard;
  Color caretColor = Color::FromRGB(0x2F80ED);
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& e) override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  std::string Validate(const std::string& t) const;
  void Apply(const std::string& t, bool notify);
  void Refresh();
  std::string text_;
  bool focused_ = false;
  bool activatedThisFrame_ = false;
  TouchScreenKeyboard* keyboard_ = nullptr;
};

}  // namespace bf
