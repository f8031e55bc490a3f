// A hold button: while held its progress runs from 0 to 1 over PeriodTime and is shown by a
// progress display among its children; a full hold raises OnLongTapComplete once, a release
// reports how long it was held (in periods).
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bf {

// Shows a hold button's progress (0..1).
class ILongBtnTapUIUpdater {
 public:
  virtual ~ILongBtnTapUIUpdater() = default;
  virtual void SetValue(float val) = 0;
};

class LongTapButton : public Component {
 public:
  Event<float> OnLongTapUpIncomplete;  // the progress at release
  ILongBtnTapUIUpdater* progressListener = nullptr;
  Event<> OnLongTapComplete;
  Event<> TouchDown;
  Event<float> TouchUp;  // time held ÷ PeriodTime
  float holdTime = 0.0f;
  float PeriodTime = 1.8f;
  float progress = 0.0f;

  void OnTouchDown();
  void OnTouchUp();
  bool isHeld() const { return held_; }

  void Start() override;
  void OnDisable() override;

 private:
  Sequence HoldCRT();
  void Show(float value);
  SequenceHandle hold_;
  bool held_ = false;
};

}  // namespace bf
