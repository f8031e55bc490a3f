// The one-line message strip of the match screen: any part of the game posts a line, which
// stays for 3 seconds after its own posting and then clears.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class GameMessageLogger;
class Text;

struct GameMessageLoggerStatics {
  GameMessageLogger* instance = nullptr;
};

class GameMessageLogger : public Component {
 public:
  static constexpr float SHOW_TIME = 3.0f;
  static constexpr const char* CLEAR_CALL = "ClearText";

  static GameMessageLogger* instance();

  Ref<Text> logTest;

  void LogMessage(const std::string& msg);
  std::string text() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetText(const std::string& msg);
};

}  // namespace bf
