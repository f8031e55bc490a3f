// The leaderboard page of the menu, opened from the records page: the best experience totals
// of the game services' leaderboard, our own row marked, and a sign-in button while the
// player is not signed in.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/services/game_services.h"
#include "services/services_seams.h"
#include "ui/base_screen.h"

namespace bf {

class Button;
class GameObject;
class Text;
class Transform;

class LeaderboardScreen : public BaseScreen, public ILeaderboardView {
 public:
  static constexpr int MAX_ROWS = 6;

  Ref<Text> statusLabel;
  Ref<GameObject> rows;  // one row per score
  Ref<Button> signInButton;

  // The page under `canvas` (hidden), installed as the leaderboard the services open.
  static LeaderboardScreen* Build(Transform* canvas);

  // Opens the page over the current one.
  void ShowLeaderboard() override;
  void OnShow() override;
  void OnSignInBtnClick();
  // Reads the scores again and lays out the rows.
  void Refresh();
  int rowCount() const;

  void OnDestroy() override;

 private:
  void ShowScores(bool ok, bool signedIn, const std::vector<LeaderboardScore>& scores);
};

}  // namespace bf
