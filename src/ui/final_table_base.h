// What the result tables of the free-for-all, team fight and capture the flag share: the
// table's window, the reward labels, the lock over the buttons until the end-of-match
// advertisement is asked for, the players' standings, the reward formula and its payment, and
// the play-again and menu buttons.
//
// The standings are every player's counters as this device saw them when the match ended,
// each replaced by the player's own device's last word on them as it arrives, so every device
// ends up showing (and paying from) the same figures. The reward waits for the words, but no
// longer than FINAL_WORD_WAIT, and is paid at once when the table closes before.
#pragma once

#include <string>
#include <vector>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "ui/hud_seams.h"

namespace bf {

class CharacterMotor;
class GameObject;
class Text;

class FinalTableBase : public Component, public IResultTable {
 public:
  static constexpr const char* SHOW_ADS = "ShowAds";
  // Seconds the reward waits for the players' last words after the table opens.
  static constexpr float FINAL_WORD_WAIT = 5.0f;

  // One player's line: its counters of the match that ended.
  struct Standing {
    int viewId = 0;
    std::string name;
    TeamID team = TeamID::None;
    bool ours = false;
    int kills = 0, assists = 0, deaths = 0, score = 0;
    bool final = false;  // the player's own device has given these
  };

  Ref<GameObject> window;  // the table itself; this component stays on to hear the match
  Ref<Text> totalExpLabel, totalCoinsLabel;
  Ref<GameObject> lockPanel;

  // ceil(ourKills / totalKills × players × 5), at least 1; no kills at all count as one.
  static int KillShareReward(int ourKills, int totalKills, int players);
  // The local player's character among `players`, or null.
  static CharacterMotor* OurRow(const std::vector<CharacterMotor*>& players);

  void OnPlayAgain();
  // The menu button; the free-for-all and capture-the-flag tables load the menu scene at
  // once, the team-fight table leaves through the match controller.
  virtual void OnLoadMenu();
  bool isShown() const;
  const std::vector<Standing>& standings() const { return standings_; }
  // Whether the reward is still waiting for someone's last word.
  bool settling() const { return settling_; }

  void Update() override;
  void OnDestroy() override;

 protected:
  // Shows the window and the lock.
  void Open();
  void Close();
  // Shows the reward in both labels and credits it as coins and experience, with a win when
  // `won`: all of it is stored in one transaction, so a crash or power cut during the payout
  // leaves either the whole reward or none of it.
  void Pay(int coins, int experience, bool won = false);
  // Runs "ShowAds" after `delay`: the lock goes and the advertisement is asked for.
  void ScheduleShowAds(float delay);
  void ShowAds();

  // Takes the counters of `players` as this device has them and draws the rows; the reward
  // follows once the standings are final.
  void TakeStandings(const std::vector<CharacterMotor*>& players);
  // Redraws the rows from the standings (at once, and whenever a last word changes them).
  virtual void DrawStandings() {}
  // Pays the reward from the standings, once per showing.
  virtual void Settle() {}
  // The standings, most kills first.
  std::vector<Standing> StandingsByKills() const;

 private:
  bool ApplyFinalWords();
  void SettleNow();
  std::vector<Standing> standings_;
  bool settling_ = false;
  double settleBy_ = 0.0;
};

}  // namespace bf
