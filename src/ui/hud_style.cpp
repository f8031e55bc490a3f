/*
 * Gives labels and plates their shared look by overwriting their fields; both turn raycastTarget
 * off, so they do not block presses on controls beneath them.
 */
#include "ui/hud_style.h"

#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bf::hud_style {

void Outlined(Text& t, float outline) {
  t.color = Color::white();
  t.bold = true;
  t.outlineColor = INK;
  t.outlineWidth = outline;
  t.shadowColor = {0, 0, 0, 0.45f};
  t.shadowOffset = {2, -2};
  t.raycastTarget = false;
}

void Backing(Image& img, float cornerRadius) {
  img.color = BACKING;
  img.shape = Image::Shape::Rounded;
  img.cornerRadius = cornerRadius;
  img.raycastTarget = false;
}

}  // namespace bf::hud_style
