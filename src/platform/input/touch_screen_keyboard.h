// The on-screen keyboard: opened with a text, it collects what the player types until return
// (done), escape (canceled) or Close. On desktop a window backend turns on the system's text
// input while a keyboard is visible; headless, injected text reaches it the same way.
#pragma once

#include <memory>
#include <string>

namespace bf {

enum class TouchScreenKeyboardType { Default, ASCIICapable, NumbersAndPunctuation, NumberPad, EmailAddress };

class InputState;

class TouchScreenKeyboard {
 public:
  enum class Status { Visible, Done, Canceled, LostFocus };

  // Opens (or reopens) the device's keyboard; the pointer stays valid while the device lives.
  static TouchScreenKeyboard* Open(const std::string& text,
                                   TouchScreenKeyboardType type = TouchScreenKeyboardType::Default,
                                   bool autocorrection = true, bool multiline = false, bool secure = false,
                                   const std::string& placeholder = "", int characterLimit = 0);
  static TouchScreenKeyboard* current();
  static bool visible();
  static bool isSupported() { return true; }
  // Called by the input system with the frame's typed text.
  static void ApplyTypedText(const std::string& typed);
  static void ApplyEscape();

  std::string text;
  std::string placeholder;
  TouchScreenKeyboardType type = TouchScreenKeyboardType::Default;
  bool multiline = false;
  bool secure = false;
  int characterLimit = 0;  // code points; 0 = no limit
  bool active = false;
  Status status = Status::LostFocus;

  bool done() const { return status == Status::Done; }
  bool wasCanceled() const { return status == Status::Canceled; }
  void Close();

 private:
  void Type(const std::string& typed);
  bool Accepts(unsigned codePoint) const;
};

}  // namespace bf
