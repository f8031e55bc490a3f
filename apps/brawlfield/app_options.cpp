/*
 * Fills AppOptions from the settings file, the environment and the command line, weakest first.
 * ChosenConfigFile scans argv for the file, ReadConfigFile runs one CLI11 parser over it, and
 * ParseOptions then runs a second one over argv. DefineOptions gives both parsers the same options
 * and targets, so the later pass replaces just what it was given. Room, map and window texts wait
 * in RoomArgs until both passes are done, then CheckRoomArgs and CheckWindowSize turn them into
 * typed fields. A filled std::optional<int> coming back is an exit code; an empty one means carry
 * on.
 */
#include "brawlfield/app_options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <vector>

#include "data/game_config_data.h"

namespace bf::app {

namespace {

constexpr const char* ENV_CONFIG = "BRAWLFIELD_CONFIG";
constexpr const char* ENV_TOKEN_SECRET = "BRAWLFIELD_TOKEN_SECRET";
constexpr int MIN_MATCH_SECONDS = 10;
// The standard length is also the ceiling, so --match-seconds can shorten a match but not stretch
// it.
constexpr int MAX_MATCH_SECONDS = static_cast<int>(GameConfigData::DEFAULT_LEVEL_DURATION);
constexpr size_t MAX_PLAYER_NAME = 20;

// Room options as typed; checked once every source has been read.
struct RoomArgs {
  std::string quickJoin, join, create, mode, map;
  std::string windowSize;  // "WxH"
};

// Unset and empty variables look alike to callers; a null from getenv must not reach std::string.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Runs once per parser. An option that is not given leaves its target alone, which lets the
// defaults and the file's values survive the command-line pass, so a default belongs in AppOptions
// and not here.
void DefineOptions(CLI::App& cli, AppOptions& out, RoomArgs& room) {
  cli.add_flag("--headless", out.headless, "Run without a window (tests, bots, servers without a display)");
  cli.add_option("--seconds", out.seconds, "Stop after this many seconds of game time");
  cli.add_option("--frames", out.frames, "Stop after this many frames");
  cli.add_option("--fixed-dt", out.fixedDt,
                 "Fixed frame time in seconds (default: real time; 1/60 headless)");
  cli.add_flag("--unpaced", out.unpaced, "Headless: run frames as fast as possible instead of in real time");
  cli.add_option("--profile", out.profile,
                 "Player profile: its own preferences, so two local copies can play")
      ->envname("BRAWLFIELD_PROFILE");
  cli.add_option("--language", out.language, "Interface language (en, ru); default: the system language")
      ->envname("BRAWLFIELD_LANGUAGE");
  cli.add_option("--seed", out.seed, "Random seed (0: from the clock)");
  cli.add_option("--log-level", out.logLevel, "trace, debug, info, warn, error or off")
      ->envname("BRAWLFIELD_LOG");
  cli.add_option("--scene", out.scene, "Start in this scene (default: Boot)");

  cli.add_option("--server", out.server,
                 "Multiplayer service HOST:PORT (default: an embedded server on this machine)")
      ->envname("BRAWLFIELD_SERVER");
  cli.add_option("--database", out.database,
                 "Remote database host for the start-up parameters (default: the parameters shipped in "
                 "assets/params.json, served on 127.0.0.1)")
      ->envname("BRAWLFIELD_DATABASE");
  cli.add_option("--configs-url", out.configsUrl,
                 "Configuration document: an http(s) address or a file (default: none)")
      ->envname("BRAWLFIELD_CONFIGS_URL");
  cli.add_option("--analytics-url", out.analyticsUrl,
                 "Post analytics events to this http(s) address (default: a file of the profile)")
      ->envname("BRAWLFIELD_ANALYTICS_URL");

  auto* quick =
      cli.add_option("--quick-join", room.quickJoin, "Join a random open room of MODE, or create one");
  auto* join = cli.add_option("--join", room.join, "Join the room NAME");
  auto* create =
      cli.add_option("--create", room.create, "Create the room NAME (with --mode, --map, --players)");
  // CLI11 applies an exclusion in both directions and returns the option it was called on, so
  // these two lines cover all three pairs.
  quick->excludes(join)->excludes(create);
  join->excludes(create);
  cli.add_option("--password", out.roomPassword, "Password for --join or --create")
      ->envname("BRAWLFIELD_ROOM_PASSWORD");
  cli.add_option("--mode", room.mode,
                 "Mode to play (PvP, TeamFight, ... or its number); alone it quick-joins that mode");
  cli.add_option("--map", room.map, "Map of a created or quick-joined room (Cyberpunk, ... or its number)");
  cli.add_option("--players", out.players, "Most players in a created room")->check(CLI::Range(1, 255));
  cli.add_option("--windowed", room.windowSize, "Window size WxH (default 1280x720)");
  cli.add_flag("--fullscreen", out.fullscreen, "Full-screen window");
  cli.add_option("--screenshot", out.screenshot,
                 "Draw offscreen and write the last frame to this PNG (with --frames or --seconds)");
  cli.add_option("--view-map", out.viewMap, "Show a map from a good vantage point (Cyberpunk, ...)");
  cli.add_option("--view-item", out.viewItem,
                 "Show a catalog item (skin, weapon, vehicle, ...) on the menu stage");
  // The typed word becomes the enum value before it is stored, in any case: TPS gives
  // CameraMode::TPS.
  cli.add_option("--camera", out.camera,
                 "View a match starts in: fps (first person) or tps (over the shoulder)")
      ->transform(CLI::CheckedTransformer(
          std::map<std::string, CameraMode>{{"fps", CameraMode::FPS}, {"tps", CameraMode::TPS}},
          CLI::ignore_case));
  // With ignore_case, IsMember also rewrites the text to the listed spelling, so HIGH is stored as
  // high.
  cli.add_option("--quality", out.quality,
                 "Drawing quality: auto (from the machine, the 3D view scaled to hold 60 fps), low, medium "
                 "or high (default: the choice on the settings page, auto until one is made)")
      ->check(CLI::IsMember({"auto", "low", "medium", "high"}, CLI::ignore_case));
  cli.add_flag("--show-fps", out.showFps, "Show the frame rate and the ping (F3 shows or hides them)");
  cli.add_flag("--log-console", out.logConsole, "Show the log console (the ` key shows or hides it)");
  cli.add_option("--bots", out.bots,
                 "Add this many computer players to our room (default: a windowed game fills the rooms it "
                 "hosts with computer players)")
      ->check(CLI::Range(0, 32));
  cli.add_flag("--no-fill", out.noFill, "Leave the rooms we host without computer players");
  cli.add_option("--bot-difficulty", out.botDifficulty, "easy, normal or hard")
      ->check(CLI::IsMember({"easy", "normal", "hard"}));
  cli.add_flag("--autoplay", out.autoplay,
               "Let the computer play our own character too (watch a match, take pictures)");
  cli.add_option(
      "--vehicle", out.vehicle,
      "Start seated in a catalog vehicle of this id (car_jeep, moto_sport, heli_mini, plane_prop, "
      "horse_brown, ...) beside our spawn point; with --autoplay the computer drives, flies or rides it");
  cli.add_option("--bodyguard", out.bodyguard,
                 "Call a catalog bodyguard of this id (guard_boxer, guard_bear, ...) to our character's side "
                 "in every match, again a few seconds after it falls");
  cli.add_option("--match-seconds", out.matchSeconds,
                 "Length of a match in a room whose clock we start, " + std::to_string(MIN_MATCH_SECONDS) +
                     " to " + std::to_string(MAX_MATCH_SECONDS) + " s (default: the standard length)")
      ->check(CLI::Range(double(MIN_MATCH_SECONDS), double(MAX_MATCH_SECONDS)));
  cli.add_option("--matches", out.matches,
                 "Play this many matches, print the final table of the last and exit")
      ->check(CLI::PositiveNumber);
  cli.add_option("--name", out.playerName, "Player name (kept in the profile)")
      ->check(CLI::Validator(
          [](const std::string& name) -> std::string {
            // An explicit empty name is refused, since an empty playerName already stands for the
            // profile's own.
            if (name.empty() || name.size() > MAX_PLAYER_NAME) return "1 to 20 characters";
            // The unsigned type matters: as a signed char, a UTF-8 byte such as 0xD0 would be
            // negative, fall below 0x20 and be refused.
            for (unsigned char c : name)
              if (c < 0x20 || c == 0x7f) return "no control characters";
            return "";
          },
          "NAME"));
  cli.add_flag("--demo", out.demo,
               "Play a one-minute free-for-all demo match (headless when there is no display)");
}

// Tries the enum's name first, then a whole decimal number: 2 goes on to EnumFromInt, but 2x gives
// nothing because strtol stops before the end. The empty check is needed because strtol reads an
// empty text as 0 with nothing left over.
template <class E>
std::optional<E> ParseNamedEnum(const std::string& text) {
  if (auto byName = ParseEnum<E>(text)) return byName;
  char* end = nullptr;
  long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') return std::nullopt;
  return EnumFromInt<E>(n);
}

// The settings file named on the command line or in the environment, else the default one.
std::string ChosenConfigFile(int argc, char** argv, bool& named) {
  // Scanned by hand because the file is weaker than the command line and has to be read before
  // CLI11 sees argv. The first match wins.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--config" && i + 1 < argc) return named = true, argv[i + 1];
    // The prefix is 9 characters long, so --config=/tmp/a.toml leaves /tmp/a.toml.
    if (a.rfind("--config=", 0) == 0) return named = true, a.substr(9);
  }
  if (std::string env = Env(ENV_CONFIG); !env.empty()) return named = true, env;
  named = false;
  return DefaultConfigFile();
}

// The weakest source: the settings file, read into `out` before anything else.
std::optional<int> ReadConfigFile(const std::string& path, bool named, AppOptions& out, RoomArgs& room) {
  std::error_code ec;
  // The error_code overload turns a failed lookup into "not found" instead of an exception. A
  // missing default file is normal, but one that was named, by flag or environment, stops the
  // start with code 2.
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (!named) return std::nullopt;
    std::cerr << "config file not found: " << path << "\n";
    return 2;
  }
  CLI::App file{"settings file"};
  DefineOptions(file, out, room);
  // Known to this parser only, so the secret can stand in the file but is refused as a
  // command-line flag.
  file.add_option("--token-secret", out.tokenSecret);
  file.set_config("--config", "", "", true);
  // An unknown key, such as a misspelled option name, becomes a ParseError instead of being
  // ignored.
  file.allow_config_extras(false);
  std::string flag = "--config";
  // CLI11 opens the file as part of parsing, so an argv is made up for it. The pointers borrow
  // from flag and path, which must outlive the parse.
  std::vector<char*> args = {const_cast<char*>("brawlfield"), flag.data(), const_cast<char*>(path.c_str())};
  try {
    file.parse(static_cast<int>(args.size()), args.data());
  } catch (const CLI::ParseError& e) {
    std::cerr << "config file " << path << ": " << e.what() << "\n";
    return 2;
  }
  out.configFile = path;
  return std::nullopt;
}

// When several room texts are set, quick-join comes before join, join before create, and a bare
// --mode last.
std::optional<int> CheckRoomArgs(const RoomArgs& room, AppOptions& out) {
  if (!room.map.empty()) {
    out.map = ParseNamedEnum<MapID>(room.map);
    // The comma operator prints the message first and then returns 2 as the exit code; the other
    // checks use the same form.
    if (!out.map) return std::cerr << "--map: unknown map " << room.map << "\n", 2;
  }
  // The MODE of --quick-join beats --mode. If both are empty, out.mode keeps its default.
  std::string modeText = !room.quickJoin.empty() ? room.quickJoin : room.mode;
  if (!modeText.empty()) {
    auto mode = ParseNamedEnum<GameMode>(modeText);
    if (!mode) return std::cerr << "unknown mode " << modeText << "\n", 2;
    out.mode = *mode;
  }
  if (!room.quickJoin.empty()) {
    out.roomAction = RoomAction::QuickJoin;
  } else if (!room.join.empty()) {
    out.roomAction = RoomAction::Join;
    out.roomName = room.join;
  } else if (!room.create.empty()) {
    // Tests the typed texts, because out.mode has a default and cannot show whether a mode was
    // given.
    if (room.mode.empty() || room.map.empty()) return std::cerr << "--create needs --mode and --map\n", 2;
    out.roomAction = RoomAction::Create;
    out.roomName = room.create;
  } else if (!room.mode.empty()) {
    // "--mode M [--map MAP]" alone plays that mode: quick join, creating a room when none fits.
    out.roomAction = RoomAction::QuickJoin;
  }
  return std::nullopt;
}

std::optional<int> CheckWindowSize(const RoomArgs& room, AppOptions& out) {
  if (room.windowSize.empty()) return std::nullopt;
  int w = 0, h = 0;
  char x = 0, extra = 0;
  // Exactly three conversions must succeed: 1280x720 gives 3, 1280x gives 2, and 1280x720p gives 4
  // because extra takes the p.
  if (std::sscanf(room.windowSize.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') ||
      w < 320 || h < 240 || w > 7680 || h > 4320)
    return std::cerr << "--windowed: expected WxH between 320x240 and 7680x4320, got " << room.windowSize
                     << "\n",
           2;
  out.windowWidth = w;
  out.windowHeight = h;
  return std::nullopt;
}

// Zero passes all three tests: a fixedDt of 0 leaves the frame time to RunGame, and a limit of 0
// ends its loop before the first tick.
std::optional<int> CheckLimits(const AppOptions& out) {
  if (out.frames && *out.frames < 0) return std::cerr << "--frames must not be negative\n", 2;
  if (out.seconds && *out.seconds < 0) return std::cerr << "--seconds must not be negative\n", 2;
  if (out.fixedDt < 0 || out.fixedDt > 1)
    return std::cerr << "--fixed-dt must be between 0 and 1 second\n", 2;
  return std::nullopt;
}

}  // namespace

// With neither an absolute XDG_CONFIG_HOME nor HOME the result is empty, which ReadConfigFile
// treats as having no settings file.
std::string DefaultConfigFile() {
  std::string base = Env("XDG_CONFIG_HOME");
  // The XDG rules ignore relative paths.
  if (base.empty() || base.front() != '/') base = Env("HOME").empty() ? "" : Env("HOME") + "/.config";
  return base.empty() ? "" : base + "/brawlfield/config.toml";
}

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out) {
  RoomArgs room;
  bool named = false;
  std::string configPath = ChosenConfigFile(argc, argv, named);
  if (auto code = ReadConfigFile(configPath, named, out, room)) return code;
  // Stronger than the file: the environment ...
  if (std::string secret = Env(ENV_TOKEN_SECRET); !secret.empty()) out.tokenSecret = secret;

  // ... and strongest, the command line (environment variables fill what it leaves out).
  CLI::App cli{"Brawlfield: cartoon characters fight in timed online matches."};
  cli.set_version_flag("--version", std::string("brawlfield ") + BF_VERSION);
  DefineOptions(cli, out, room);
  // Declared so that the parser accepts and lists --config; ChosenConfigFile has already used the
  // value.
  std::string configFlag;
  cli.add_option("--config", configFlag, "Settings file (default: " + DefaultConfigFile() + ")")
      ->envname(ENV_CONFIG);
  cli.footer(
      "Settings come from the settings file (TOML, keys are the long option names: server = \"host:port\"), "
      "then the environment variables shown, then the command line (strongest). The database token "
      "secret is read only from the file (token-secret) or " +
      std::string(ENV_TOKEN_SECRET) + ".");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version requests arrive as exceptions too; exit prints their text and returns 0, or
    // reports bad input with a non-zero code.
    return cli.exit(e);
  }
  // The demo fills in what was left open, and must do so before the checks: setting room.mode
  // makes CheckRoomArgs quick-join a PvP room.
  if (out.demo && room.quickJoin.empty() && room.join.empty() && room.create.empty() && room.mode.empty())
    room.mode = "PvP";
  if (out.demo && !out.seconds && !out.frames) out.seconds = 60.0f;
  if (out.demo && out.bots == 0) out.bots = 6;
  // Has to follow the demo's bot count, which rules filling out. A value of 0 cannot show whether
  // --bots was typed, so count is asked too: an explicit --bots 0 turns filling off.
  out.fillRooms = !out.headless && !out.noFill && out.bots == 0 && cli.count("--bots") == 0;
  if (auto code = CheckRoomArgs(room, out)) return code;
  if (auto code = CheckWindowSize(room, out)) return code;
  return CheckLimits(out);
}

}  // namespace bf::app
