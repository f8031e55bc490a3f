// The team-fight result table: the winning side from the team scores, both teams' rows, and
// our share of the kills (plus one for a win) paid as coins and experience, from the match's
// final standings.
#pragma once

#include <vector>

#include "data/game_types.h"
#include "platform/core/object.h"
#include "ui/final_table_base.h"

namespace bf {

class GameObject;
class RectTransform;
class TeamPlayerRowFinal;
class Text;

class TeamFightFinalTable : public FinalTableBase {
 public:
  static constexpr float SHOW_ADS_DELAY = 0.1f;

  Ref<RectTransform> teamAPlayersScrollContent, teamBPlayersScrollContent;
  Ref<Text> teamAScoreText, teamBScoreText;
  Ref<GameObject> winLabel, defeatLabel;
  TeamID winnerTeam = TeamID::None;  // kept between showings
  std::vector<Ref<TeamPlayerRowFinal>> rows;

  void ShowTable() override;
  void HideTable() override;
  void OnLoadMenu() override;

  // The side with the greater score, a tie going to TeamB; `previous` when both are 0.
  static TeamID Winner(int teamAScore, int teamBScore, TeamID previous);

 protected:
  void DrawStandings() override;
  void Settle() override;

 private:
  void ClearRows();
};

}  // namespace bf
