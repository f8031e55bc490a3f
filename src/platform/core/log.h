// The game's application log (spdlog). Lines carry the current device's name.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace bf {

class Log {
 public:
  static void Info(std::string_view text);
  static void Warn(std::string_view text);
  static void Error(std::string_view text);
  static void Debug(std::string_view text);
  // Sets the level from a name: trace, debug, info, warn, error, off.
  static void SetLevel(std::string_view level);

  // Lines logged while a device is current also reach that device's listeners (an in-game
  // console), whatever the level; a listener that logs itself is not called again for it.
  using Listener = std::function<void(std::string_view text)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

}  // namespace bf
