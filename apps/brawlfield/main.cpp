// brawlfield: the game client.
#include "brawlfield/app_options.h"
#include "brawlfield/game_app.h"

// Runs the game unless parsing the options already yields an exit code to return.
int main(int argc, char** argv) {
  bf::app::AppOptions options;
  if (auto exitCode = bf::app::ParseOptions(argc, argv, options)) return *exitCode;
  return bf::app::RunGame(options);
}
