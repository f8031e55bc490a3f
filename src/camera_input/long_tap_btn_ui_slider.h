// A hold button's progress as the value of a slider.
#pragma once

#include "camera_input/long_tap_button.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class Slider;

class LongTapBtnUISlider : public Component, public ILongBtnTapUIUpdater {
 public:
  Ref<Slider> slider;  // the slider on this object when not set

  void SetValue(float val) override;
  void Awake() override;
};

}  // namespace bf
