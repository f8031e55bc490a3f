// Where the match reaches the in-match window, which sits above it. The window registers itself
// here when it exists; a null entry has nobody to reach. (The touch input and the first-person
// camera are reached through the characters' seams.)
#pragma once

#include <string>
#include <vector>

#include "character/character_seams.h"

namespace bf {

class IGameWindow : public ICharacterWindow {
 public:
  virtual void OnMatchFinished() {}
  virtual void OnContinurGame() {}
  virtual void HideNetworkConnectionPanel() {}
  // Shows the team-selection panel, which picks the side; false when there is none (the match
  // then plays without a team).
  virtual bool ShowTeamSelection() { return false; }
  virtual void DeleteWeaponSelection() {}
  virtual void RefreshTeamScores() {}
  virtual void ShowGetInCarBtn(bool /*show*/) {}
  // The capture-the-flag counters, our side's first.
  virtual void UpdateCaptuedFlagsCount(int /*ourScore*/, int /*theirScore*/) {}
  // The chat lines, oldest first (an empty line hides its slot).
  virtual void SetChatText(const std::vector<std::string>& /*lines*/) {}
};

struct MatchSeams {
  IGameWindow* gameWindow = nullptr;

  // The current device's seams.
  static MatchSeams& Current();
};

}  // namespace bf
