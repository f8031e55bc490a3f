// The capture-the-flag result table: both sides' capture scores, ours first, and a fixed
// reward that is larger for the winning side.
#pragma once

#include "data/game_types.h"
#include "match/capture_flag_mode_manager.h"
#include "platform/core/object.h"
#include "ui/final_table_base.h"
#include "ui/hud_seams.h"

namespace bf {

class Text;

class CaptureFlagFinalTable : public FinalTableBase {
 public:
  static constexpr float SHOW_ADS_DELAY = 0.35f;
  static constexpr int WIN_COINS = 7, WIN_EXP = 14;
  static constexpr int LOSS_COINS = 3, LOSS_EXP = 6;

  Ref<Text> teamAScoreText, teamBScoreText;
  TeamID winnerTeam = TeamID::None;  // kept between showings
  // The mode manager; looked up in the scene when unset.
  SeamRef<ICaptureFlagScores> modeManager;

  void ShowTable() override;
  void HideTable() override;

 private:
  ICaptureFlagScores* FindModeManager();
};

}  // namespace bf
