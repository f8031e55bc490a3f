// The score counters of the match screen: our frags in a free-for-all, the two team scores in
// a team fight or capture the flag (with a marker on our side), and how many are still alive
// in a battle royale, and in zombie survival the wave the room is in with the time left in it.
// Counters change the moment the scores do.
#pragma once

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class GameObject;
class Text;
class Image;

class FragsWidget : public Component {
 public:
  Ref<GameObject> DeathMatchPanel, TeamFightPanel, ZombieSurvPanel, BattleRoyalePvPPanel,
      BattleRoyaleTeamsPanel;
  Ref<Text> fragsCount, TeamA_fragsCount, TeamB_fragsCount, battleRoyalePvPalivesText;
  Ref<GameObject> teamA_indc, teamB_indc;
  Ref<Text> curZWave;
  Ref<Text> zombieWaveState;  // under the wave: time to the next one, or the last one's end
  Ref<Image> teamA_icon, teamB_icon;
  Ref<GameObject> OtherPlayersListBtn;

  void UpdateFragsCount();
  void UpdateCaptuedFlagsCount(int score1, int score2);
  void RefreshAliveCount();
  void RefreshWave();

  void Awake() override;
  void Start() override;
  // Catches counters that change without an event (a frag is counted after the score event).
  void LateUpdate() override;

 private:
  Sequence MarkOurSideCRT();
  // Frames our side's count (and only it); a side chosen after our character came counts.
  void MarkOurSide(TeamID team);
  TeamID markedTeam_ = TeamID::None;
  void ShowModePanels();
  int shownFrags_ = 0, shownTeamA_ = -1, shownTeamB_ = -1;
  int shownWaveSeconds_ = -2, shownAlive_ = -1;
};

}  // namespace bf
