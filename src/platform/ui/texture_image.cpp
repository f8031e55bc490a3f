/*
 * Fits the picture into the rectangle and draws it tinted. An aspect of 1 in 200 by 100 gives a
 * 100 by 100 picture, moved 50 to the right.
 */
#include "platform/ui/texture_image.h"

#include <algorithm>

namespace bf {

Rect TextureImage::PictureRect(const Rect& r) const {
  if (!preserveAspect || textureAspect <= 0.0f || r.height <= 0.0f) return r;
  float w = std::min(r.width, r.height * textureAspect);
  float h = w / textureAspect;
  return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

void TextureImage::Paint(UiPainter& p, const Rect& r, float alpha) {
  if (!hasTexture()) return;
  p.Picture(texture, PictureRect(r), ToImColor(FinalColor(alpha)));
}

}  // namespace bf
