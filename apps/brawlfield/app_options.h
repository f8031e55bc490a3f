// What the game was asked to do on its command line (and, for settings, by its config file
// and environment).
#pragma once

#include <optional>
#include <string>

#include "data/game_types.h"

namespace bf::app {

// A room to enter as soon as the menu is up (bots, tests, quick starts).
enum class RoomAction { None, QuickJoin, Join, Create };

struct AppOptions {
  bool headless = false;
  std::optional<float> seconds;  // stop after this much game time
  std::optional<int> frames;     // stop after this many frames
  float fixedDt = 0.0f;          // 0: real frame time (windowed) / 1/60 s (headless)
  bool unpaced = false;          // headless: do not wait for real time between frames
  std::string profile = "default";
  std::string language;
  unsigned long long seed = 0;  // 0: from the clock
  std::string logLevel = "info";
  std::string scene;  // start in this scene instead of the boot scene

  // Settings (config file < environment < flags).
  std::string configFile;    // the settings file that was read; empty when none
  std::string server;        // multiplayer service "host:port"; empty: the embedded server
  std::string database;      // remote database host; empty: the shipped parameters, served locally
  std::string configsUrl;    // configuration document (http(s) address or file); empty: none
  std::string analyticsUrl;  // where analytics events are posted; empty: the profile's file
  std::string tokenSecret;   // signs database tokens; never logged, never on the command line

  RoomAction roomAction = RoomAction::None;
  std::string roomName;  // --join / --create
  std::string roomPassword;
  GameMode mode = GameMode::PvP;  // --quick-join MODE or --mode M
  std::optional<MapID> map;       // --map; quick join: default the catalog's first map of the mode
  int players = 10;
  bool demo = false;  // a headless demo match: free-for-all for a minute
  // The period of the matches in a room whose clock this game starts (shorter runs, tests);
  // nothing: the standard period.
  std::optional<double> matchSeconds;
  // Stop after this many matches have ended, with the final table of the last one.
  std::optional<int> matches;
  std::string playerName;  // --name: kept in the profile; empty: the profile's own

  // Computer players in this process, joining our room: a fixed number (--bots), or as many as
  // a room we are master of wants (a windowed game without --bots).
  int bots = 0;
  bool fillRooms = false;
  bool noFill = false;  // --no-fill
  std::string botDifficulty = "normal";
  bool autoplay = false;  // the computer plays our own character too (watching, pictures)
  std::string vehicle;    // --vehicle: start seated in this catalog car or bike
  std::string bodyguard;  // --bodyguard: call this catalog bodyguard to our side

  // Window and pictures.
  int windowWidth = 1280, windowHeight = 720;
  bool fullscreen = false;
  std::string screenshot;               // draw offscreen and write the last frame to this PNG
  std::string viewMap;                  // show a map from its vantage point
  std::string viewItem;                 // show a catalog item on the menu stage
  CameraMode camera = CameraMode::FPS;  // --camera fps|tps: the view a match starts in
  std::string quality;                  // auto, low, medium, high; empty: the settings page's choice
  bool showFps = false;                 // the frame-rate readout from the start (F3 toggles it)
  bool logConsole = false;              // the log console from the start (` toggles it)
};

// Parses argv. Returns an exit code when the program should stop at once (help, version,
// bad input), nothing when the game should run.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out);

// The settings file read when none is named: $XDG_CONFIG_HOME/brawlfield/config.toml, else
// ~/.config/brawlfield/config.toml.
std::string DefaultConfigFile();

}  // namespace bf::app
