// A hold button's progress as the fill of a radial image (empty at start).
#pragma once

#include "camera_input/long_tap_button.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class Image;

class LongBtnTapRadialImage : public Component, public ILongBtnTapUIUpdater {
 public:
  Ref<Image> image;  // the image on this object when not set

  void SetValue(float val) override;
  void Awake() override;
  void Start() override { SetValue(0.0f); }
};

}  // namespace bf
