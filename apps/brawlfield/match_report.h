// The console report of a headless match: each kill as it happens and, at the end, the
// table of every player (name, kills, assists, deaths, score).
#pragma once

namespace bf::app {

// Subscribes the current device's kill lines to the log.
void ReportKillsAsTheyHappen();
// Prints the final table of the current device's match (nothing outside a match).
void PrintFinalTable();

}  // namespace bf::app
