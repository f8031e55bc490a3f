// The game's application log (spdlog). Lines carry the current device's name.
#pragma once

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
};

}  // namespace bf
