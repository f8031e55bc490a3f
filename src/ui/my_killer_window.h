// The death window: who killed us, and the continue button that respawns us after a short
// countdown (never in the battle royale, where a death is final until the battle ends).
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class CharacterMotor;
class GameObject;
class Text;

class MyKillerWindow : public Component {
 public:
  static constexpr float CONTINUE_DELAY = 3.0f;

  Ref<GameObject> myWindow;
  Ref<Text> killerName;
  Ref<GameObject> continueBtn;
  Ref<Text> counterText;

  void OnContinueClick();
  bool isShown() const;

  void Start() override;

 private:
  Sequence WatchOurPlayerCRT();
  Sequence CountdownCRT();
  void OnOurDeath(CharacterMotor* player);
  void OnMatchFinished();
  void ShowWindow(bool show);

  SequenceHandle countdown_;
};

}  // namespace bf
