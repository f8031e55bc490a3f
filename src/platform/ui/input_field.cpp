/*
 * Edits a string through the touch keyboard, which holds the raw typed text while the field keeps
 * the checked copy. Update pulls the keyboard's text each frame and Apply filters it, writes the
 * filtered form back to the keyboard and reports changes. An edit starts in ActivateInputField and
 * every way of ending it goes through DeactivateInputField, which reports the final text once.
 * Refresh redraws from the stored text and never alters it.
 */
#include "platform/ui/input_field.h"

#include <cctype>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/touch_screen_keyboard.h"
#include "platform/input/utf8.h"
#include "platform/ui/ui_system.h"

namespace bf {

namespace {
// `sofar` is the text accepted up to now, not the raw input, so a rejected character does not
// count as the first. For DecimalNumber "a-5.2.1" becomes "-5.21": the minus still leads, and the
// second point is dropped.
bool Allowed(InputField::ContentType type, unsigned cp, const std::string& sofar) {
  using T = InputField::ContentType;
  switch (type) {
    case T::IntegerNumber:
      return std::isdigit(static_cast<int>(cp)) || (cp == '-' && sofar.empty());
    case T::DecimalNumber:
      return (cp < 128 && std::isdigit(static_cast<int>(cp))) || (cp == '-' && sofar.empty()) ||
             (cp == '.' && sofar.find('.') == std::string::npos);
    case T::Alphanumeric:
      return cp < 128 && std::isalnum(static_cast<int>(cp));
    case T::Name:
      return cp >= 0x20 && cp != '\n';
    default:
      return cp >= 0x20 || cp == '\t';
  }
}

TouchScreenKeyboardType KeyboardFor(InputField::ContentType t) {
  using T = InputField::ContentType;
  if (t == T::IntegerNumber) return TouchScreenKeyboardType::NumberPad;
  if (t == T::DecimalNumber) return TouchScreenKeyboardType::NumbersAndPunctuation;
  return TouchScreenKeyboardType::Default;
}
}  // namespace

// The limit counts accepted code points, not bytes or rejected characters. With a limit of 3,
// IntegerNumber turns "1a2b34" into "123".
std::string InputField::Validate(const std::string& t) const {
  std::string out;
  size_t count = 0;
  for (size_t i = 0; i < t.size();) {
    size_t start = i;
    unsigned cp = utf8::Next(t, i);
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    if (!Allowed(contentType, cp, out)) continue;
    out.append(t, start, i - start);
    ++count;
  }
  return out;
}

void InputField::Apply(const std::string& t, bool notify) {
  std::string v = Validate(t);
  // This has to come before the early return. With "12" stored and "12x" typed, the filtered text
  // equals the stored one, yet the keyboard still holds the rejected letter.
  if (keyboard_ && focused_ && keyboard_->text != v) keyboard_->text = v;
  if (v == text_) return;
  text_ = v;
  Refresh();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& t) { Apply(t, true); }
void InputField::SetTextWithoutNotify(const std::string& t) { Apply(t, false); }

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  keyboard_ = TouchScreenKeyboard::Open(text_, KeyboardFor(contentType), false, false,
                                        contentType == ContentType::Password, "", characterLimit);
  focused_ = true;
  activatedThisFrame_ = true;
  UiSystem::Current().SetSelectedGameObject(gameObject());
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the callbacks, so a nested call returns at the guard and onEndEdit fires once
  // per edit.
  focused_ = false;
  if (keyboard_ && keyboard_->active) keyboard_->Close();
  keyboard_ = nullptr;
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
  if (!focused_) return;
  bool fresh = activatedThisFrame_;
  activatedThisFrame_ = false;
  // Typed text arrives through the keyboard; another widget pressed ends the edit.
  if (keyboard_ != TouchScreenKeyboard::current() || !keyboard_) {
    DeactivateInputField();
    return;
  }
  // Read before the `active` test, so characters that arrive in the frame the keyboard closes are
  // still kept.
  if (keyboard_->text != text_) Apply(keyboard_->text, true);
  if (!keyboard_->active) {
    DeactivateInputField();
    return;
  }
  // The selection is not compared in the first Update after activation, only from the next one on.
  if (!fresh && UiSystem::Current().currentSelectedGameObject() != gameObject()) DeactivateInputField();
}

void InputField::Refresh() {
  if (textComponent) {
    // Typed tags such as "<b>" must show as they were typed, not change the style.
    textComponent->richText = false;
    textComponent->text =
        contentType == ContentType::Password ? std::string(utf8::CodePointCount(text_), '*') : text_;
    // The caret shows for the first 0.55 of each second. It goes only into the displayed text, so
    // `text_` never contains it.
    bool caret = focused_ && std::fmod(Time::realtimeSinceStartup(), 1.0) < 0.55;
    if (caret) textComponent->text += "|";
  }
  if (placeholder) placeholder->SetEnabled(text_.empty() && !focused_);
}

// Refreshing each frame makes the caret blink, even when the text has not changed.
void InputField::LateUpdate() {
  Selectable::LateUpdate();
  Refresh();
}

// Disabling a focused field ends its edit, so onEndEdit fires here as well.
void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

}  // namespace bf
