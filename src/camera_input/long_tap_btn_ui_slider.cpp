/*
 * Passes a hold button's progress on to a slider's value; without a slider the value is dropped.
 */
#include "camera_input/long_tap_btn_ui_slider.h"

#include "platform/core/game_object.h"
#include "platform/ui/slider.h"

namespace bf {

void LongTapBtnUISlider::Awake() {
  if (!slider) slider.Reset(GetComponent<Slider>());
}

void LongTapBtnUISlider::SetValue(float val) {
  if (Slider* s = slider.get()) s->SetValue(val);
}

}  // namespace bf
