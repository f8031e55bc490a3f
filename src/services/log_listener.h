// The in-game log console: while enabled it receives every line the game logs on this device,
// keeps the latest lines and shows them in a see-through panel over the top of the screen.
// The back-quote key (`) shows or hides it.
#pragma once

#include <string>
#include <string_view>

#include "platform/input/key_code.h"
#include "platform/ui/immediate_gui.h"

namespace bf {

class LogListener : public OverlayBehaviour {
 public:
  static constexpr int MAX_LINES = 200;   // older lines leave the console
  static constexpr int SHOWN_LINES = 14;  // the panel shows the newest

  std::string log;     // what the panel shows
  std::string logStr;  // every kept line, each after a line break
  std::string output;  // the last message
  std::string stack;   // its stack trace (the game's log carries none)
  bool shown = false;
  KeyCode toggleKey = KeyCode::BackQuote;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;

  void HandleLog(std::string_view message, std::string_view stackTrace);
  int lineCount() const { return lines_; }

 private:
  void StopListening();
  int listener_ = 0;
  int lines_ = 0;
};

}  // namespace bf
