/*
 * Keeps one keyboard per device and edits its text in place. Open fills it in and makes it active,
 * and typed text and escape then arrive through the Apply functions. Once return, escape or Close
 * has ended the input, further typing is ignored until the next Open.
 */
#include "platform/input/touch_screen_keyboard.h"

#include "platform/core/device.h"
#include "platform/input/utf8.h"

namespace bf {

namespace {
struct KeyboardHolder {
  std::unique_ptr<TouchScreenKeyboard> keyboard;
};
KeyboardHolder& Holder() { return Device::Current().Get<KeyboardHolder>(); }
}  // namespace

TouchScreenKeyboard* TouchScreenKeyboard::Open(const std::string& text, TouchScreenKeyboardType type, bool,
                                               bool multiline, bool secure, const std::string& placeholder,
                                               int characterLimit) {
  auto& h = Holder();
  // The object is made once and reused, so pointers from earlier calls see the reopened keyboard's
  // text and status.
  if (!h.keyboard) h.keyboard = std::make_unique<TouchScreenKeyboard>();
  auto& k = *h.keyboard;
  k.characterLimit = characterLimit;
  k.text = characterLimit > 0 ? utf8::Prefix(text, characterLimit) : text;
  k.type = type;
  k.multiline = multiline;
  k.secure = secure;
  k.placeholder = placeholder;
  k.active = true;
  k.status = Status::Visible;
  return &k;
}

TouchScreenKeyboard* TouchScreenKeyboard::current() { return Holder().keyboard.get(); }

bool TouchScreenKeyboard::visible() {
  auto* k = current();
  return k && k->active;
}

void TouchScreenKeyboard::Close() {
  // A keyboard already done or canceled keeps that status.
  if (active) status = Status::LostFocus;
  active = false;
}

bool TouchScreenKeyboard::Accepts(unsigned cp) const {
  if (cp < 0x20) return false;
  if (type == TouchScreenKeyboardType::NumberPad) return cp >= '0' && cp <= '9';
  if (type == TouchScreenKeyboardType::ASCIICapable) return cp < 0x7F;
  return true;
}

// Works code point by code point: with the Default type, typing a, b, backspace, c into an empty
// text leaves "ac". Whatever follows a return that ends the input is dropped, since active is then
// false.
void TouchScreenKeyboard::Type(const std::string& typed) {
  for (size_t i = 0; i < typed.size() && active;) {
    size_t start = i;
    unsigned cp = utf8::Next(typed, i);
    if (cp == '\b') {
      utf8::PopBack(text);
    } else if (cp == '\n' && !multiline) {
      status = Status::Done;
      active = false;
    } else if ((cp == '\n' || Accepts(cp)) &&
               (characterLimit <= 0 || utf8::CodePointCount(text) < static_cast<size_t>(characterLimit))) {
      // Copies the original bytes. A newline in multiline text counts towards the limit too.
      text.append(typed, start, i - start);
    }
  }
}

void TouchScreenKeyboard::ApplyTypedText(const std::string& typed) {
  auto* k = Holder().keyboard.get();
  if (k && k->active && !typed.empty()) k->Type(typed);
}

void TouchScreenKeyboard::ApplyEscape() {
  auto* k = Holder().keyboard.get();
  if (k && k->active) {
    k->status = Status::Canceled;
    k->active = false;
  }
}

}  // namespace bf
