// The game process: one device, its engine systems, its first scene and the main loop.
#pragma once

#include "brawlfield/app_options.h"

namespace bf::app {

// Runs the game until it quits or reaches its frame or time limit; returns the exit code.
int RunGame(const AppOptions& options);

}  // namespace bf::app
