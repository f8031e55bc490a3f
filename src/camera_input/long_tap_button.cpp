/*
 * Times a press with a sequence that advances the progress each frame and raises the completion
 * event when the period is over. A release stops that sequence and reports both the progress and
 * the real time held; disabling the button drops the hold without any event.
 */
#include "camera_input/long_tap_button.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace bf {

void LongTapButton::Start() {
  if (!progressListener)
    for (Component* c : gameObject()->GetComponentsInChildren<Component>(true))
      if (auto* display = dynamic_cast<ILongBtnTapUIUpdater*>(c)) {
        progressListener = display;
        break;
      }
  Show(0.0f);
}

void LongTapButton::Show(float value) {
  if (progressListener) progressListener->SetValue(value);
}

void LongTapButton::OnTouchDown() {
  holdTime = Time::time();
  held_ = true;
  TouchDown.Invoke();
  StopSequence(hold_);
  hold_ = StartSequence(HoldCRT());
}

Sequence LongTapButton::HoldCRT() {
  float t = 0.0f;
  // The floor keeps a zero or negative period from dividing by zero.
  float period = PeriodTime > 0.0f ? PeriodTime : 1e-3f;
  while (t < period) {
    t += Time::deltaTime();
    progress = t / period;
    Show(progress);
    co_await WaitFrame{};
  }
  OnLongTapComplete.Invoke();
}

void LongTapButton::OnTouchUp() {
  // A release without a press (the button was hidden while held, say) reports nothing.
  if (!held_) return;
  held_ = false;
  OnLongTapUpIncomplete.Invoke(progress);
  StopSequence(hold_);
  float period = PeriodTime > 0.0f ? PeriodTime : 1e-3f;
  // With a period of 1.8 s, a hold of 0.9 s reports 0.5 and one of 2.7 s reports 1.5; the value is
  // not clamped here.
  TouchUp.Invoke((Time::time() - holdTime) / period);
  progress = 0.0f;
  Show(0.0f);
}

void LongTapButton::OnDisable() {
  held_ = false;
  progress = 0.0f;
  Show(0.0f);
}

}  // namespace bf
