// Fuzzes the reader of saved sandbox worlds (a document from the preference store, which may
// have been written by an earlier version or by hand), and writes back what it read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/log.h"
#include "saves/game_saving_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (bf::Log::SetLevel("off"), true);
  (void)quiet;
  bf::SavedGameRead read =
      bf::GameSavingManager::ReadDocument(std::string(reinterpret_cast<const char*>(data), size));
  if (read.ok()) {
    // What was read writes a document that reads back the same.
    const bf::SavedGameInfo& g = *read.game;
    std::string again = bf::GameSavingManager::WriteDocument(g.sceneName, g.gameTitle, *g.items);
    bf::SavedGameRead back = bf::GameSavingManager::ReadDocument(again);
    if (!back.ok() || back.game->items->size() != g.items->size()) __builtin_trap();
  }
  return 0;
}
