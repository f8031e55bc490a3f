// A picture the renderer drew (an item's icon, a snapshot): shows a texture over its
// rectangle, kept in proportion when asked, tinted by its colour. Nothing shows while it has
// no texture (headless runs have none).
#pragma once

#include <cstdint>

#include "platform/ui/graphic.h"

namespace bf {

class TextureImage : public Graphic {
 public:
  uint32_t texture = 0;  // the renderer's texture; 0: none
  // The texture's width over its height; with preserveAspect the picture is fitted inside.
  float textureAspect = 1.0f;
  bool preserveAspect = true;

  TextureImage() { raycastTarget = false; }
  bool hasTexture() const { return texture != 0; }
  // Where the picture lands inside `rect`.
  Rect PictureRect(const Rect& rect) const;
  void Paint(UiPainter& painter, const Rect& rect, float alpha) override;
};

}  // namespace bf
