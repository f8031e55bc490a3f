/*
 * Passes a hold button's progress on to an image's fill amount; without an image the value is
 * dropped.
 */
#include "camera_input/long_btn_tap_radial_image.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"

namespace bf {

void LongBtnTapRadialImage::Awake() {
  if (!image) image.Reset(GetComponent<Image>());
}

void LongBtnTapRadialImage::SetValue(float val) {
  if (Image* img = image.get()) img->SetFillAmount(val);
}

}  // namespace bf
