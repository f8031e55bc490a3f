// What the result tables of the free-for-all, team fight and capture the flag share: the
// table's window, the reward labels, the lock over the buttons until the end-of-match
// advertisement is asked for, the reward formula and its payment, and the play-again and
// menu buttons.
#pragma once

#include <vector>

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
};

}  // namespace bf
