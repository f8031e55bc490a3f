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
  static constexpr float CAUSE_FONT = 22.0f;  // the caption over a killer's name
  static constexpr float FELL_FONT = 34.0f;   // a cause that stands alone

  Ref<GameObject> myWindow;
  // Text keys of the cause line.
  static constexpr const char* KILLED_BY_TEXT = "killed_by";
  static constexpr const char* FELL_TEXT = "fell_off_map";
  Ref<Text> killerName;
  Ref<Text> causeLabel;  // "KILLED BY" over the killer's name, or what else ended us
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
