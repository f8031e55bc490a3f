/*
 * Shows the result of a capture match: it copies both scores from the mode manager, works out the
 * winner, writes our side's score first, pays the reward and schedules the ads. The manager is
 * found on first use and cached.
 */
#include "ui/capture_flag_final_table.h"

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "ui/team_fight_final_table.h"

namespace bf {

ICaptureFlagScores* CaptureFlagFinalTable::FindModeManager() {
  if (ICaptureFlagScores* m = modeManager.get()) return m;
  // The scores interface is not itself a component type to search by, so each component is tested
  // with a cast.
  for (Component* c : Device::Current().world().FindObjectsOfType<Component>(true))
    if (dynamic_cast<ICaptureFlagScores*>(c)) {
      modeManager.Reset(c);
      return modeManager.get();
    }
  return nullptr;
}

void CaptureFlagFinalTable::ShowTable() {
  ICaptureFlagScores* manager = FindModeManager();
  Open();
  int a = manager ? manager->TeamAScore() : 0;
  int b = manager ? manager->TeamBScore() : 0;
  winnerTeam = TeamFightFinalTable::Winner(a, b, winnerTeam);
  GameController* gc = GameController::instance();
  CharacterMotor* ours = gc ? gc->OurPlayer : nullptr;
  // With A on 3 and B on 1, a player of team B reads 1, then 3.
  bool ourSideIsA = ours && ours->myTeam == TeamID::TeamA;
  if (Text* t = teamAScoreText.get()) t->text = std::to_string(ourSideIsA ? a : b);
  if (Text* t = teamBScoreText.get()) t->text = std::to_string(ourSideIsA ? b : a);
  bool won = ours && ours->myTeam == winnerTeam;
  Pay(won ? WIN_COINS : LOSS_COINS, won ? WIN_EXP : LOSS_EXP);
  ScheduleShowAds(SHOW_ADS_DELAY);
  // Comes last: the labels and the winner needed the scores first.
  if (manager) manager->ResetScores();
}

void CaptureFlagFinalTable::HideTable() { Close(); }

}  // namespace bf
