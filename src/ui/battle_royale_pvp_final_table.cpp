/*
 * Writes the winner's name when the battle royale finishes and goes to the main menu 2.5 seconds
 * later. The window is opened separately, by ShowTable.
 */
#include "ui/battle_royale_pvp_final_table.h"

#include "match/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace bf {

void BattleRoyalePvPFinalTable::Awake() {
  GameController::BattleRoyaleFinished().Subscribe(
      this, [this](const std::string& w) { OnBattleRoyaleFinished(w); });
}

void BattleRoyalePvPFinalTable::ShowTable() {
  if (GameObject* w = window.get()) w->SetActive(true);
}

void BattleRoyalePvPFinalTable::OnBattleRoyaleFinished(const std::string& winnerName) {
  if (Text* t = winnerNameText.get()) t->text = winnerName.empty() ? NOBODY : winnerName;
  Invoke("GoToMainMenu", LEAVE_DELAY, [] {
    // Looked up when the delay ends, as the controller may be gone by then.
    if (GameController* gc = GameController::instance()) gc->GoToMainMenu();
  });
}

}  // namespace bf
