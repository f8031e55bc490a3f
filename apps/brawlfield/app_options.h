// What the game was asked to do on its command line (and, for settings, by its config file
// and environment).
#pragma once

#include <optional>
#include <string>

namespace bf::app {

struct AppOptions {
  bool headless = false;
  std::optional<float> seconds;  // stop after this much game time
  std::optional<int> frames;     // stop after this many frames
  float fixedDt = 0.0f;          // 0: real frame time (windowed) / 1/60 s (headless)
  bool unpaced = false;          // headless: do not wait for real time between frames
  std::string profile = "default";
  std::string language;
  unsigned long long seed = 0;   // 0: from the clock
  std::string logLevel = "info";
  std::string scene;             // start in this scene instead of the boot scene
};

// Parses argv. Returns an exit code when the program should stop at once (help, version,
// bad input), nothing when the game should run.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out);

}  // namespace bf::app
