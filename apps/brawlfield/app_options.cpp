#include "brawlfield/app_options.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace bf::app {

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out) {
  CLI::App cli{"Brawlfield: cartoon characters fight in timed online matches."};
  cli.set_version_flag("--version", std::string("brawlfield ") + BF_VERSION);
  cli.add_flag("--headless", out.headless, "Run without a window (tests, bots, servers without a display)");
  cli.add_option("--seconds", out.seconds, "Stop after this many seconds of game time");
  cli.add_option("--frames", out.frames, "Stop after this many frames");
  cli.add_option("--fixed-dt", out.fixedDt, "Fixed frame time in seconds (default: real time; 1/60 headless)");
  cli.add_flag("--unpaced", out.unpaced, "Headless: run frames as fast as possible instead of in real time");
  cli.add_option("--profile", out.profile, "Player profile: its own preferences, so two local copies can play")
      ->envname("BRAWLFIELD_PROFILE");
  cli.add_option("--language", out.language, "Interface language (en, ru); default: the system language")
      ->envname("BRAWLFIELD_LANGUAGE");
  cli.add_option("--seed", out.seed, "Random seed (0: from the clock)");
  cli.add_option("--log-level", out.logLevel, "trace, debug, info, warn, error or off")->envname("BRAWLFIELD_LOG");
  cli.add_option("--scene", out.scene, "Start in this scene");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  if (out.frames && *out.frames < 0) {
    std::cerr << "--frames must not be negative\n";
    return 2;
  }
  if (out.seconds && *out.seconds < 0) {
    std::cerr << "--seconds must not be negative\n";
    return 2;
  }
  if (out.fixedDt < 0 || out.fixedDt > 1) {
    std::cerr << "--fixed-dt must be between 0 and 1 second\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace bf::app
