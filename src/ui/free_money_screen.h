// The free-coins page of the menu: watch a rewarded video (our own promotion unless another
// network is installed) and get `rewardCoins` coins once it has run to its end; a video that
// fails or is skipped shows why for a moment and pays nothing.
#pragma once

#include "platform/core/object.h"
#include "ui/base_screen.h"

namespace bf {

class GameObject;
class Text;
class Transform;

class FreeMoneyScreen : public BaseScreen {
 public:
  static constexpr float RESULT_SECONDS = 1.2f;

  int rewardCoins = 5;
  Ref<GameObject> mainWindow, RewardWindow, FailedLoadWindow;
  Ref<Text> balanceLabel, rewardLabel, rewardLabelSuccess;

  // The page with its three windows, inactive, under `canvas`.
  static FreeMoneyScreen* Build(Transform* canvas);

  void OnWatchVideoBtnClick();
  void ShowMainWindow();

  void Start() override;

 private:
  Sequence StartCRT();
  Sequence RewardCRT();
  Sequence FailedCRT();
  void ShowBalance(int balance);
};

}  // namespace bf
