// The interface fonts: DejaVu Sans regular and bold with Latin and Cyrillic letters, in one
// font atlas shared by every device of the process (built on first use, headless too, so text
// can be measured without a window).
#pragma once

#include <string>

struct ImFont;
struct ImFontAtlas;

namespace bf {

class UiFonts {
 public:
  // Size the glyphs are rasterised at; drawing at other sizes scales them.
  static constexpr float BASE_SIZE = 36.0f;
  static ImFontAtlas& Atlas();
  static ImFont* Regular();
  static ImFont* Bold();
  // Width and height of a single-line or wrapped text at `size` pixels (0: no wrapping).
  static float TextWidth(const std::string& text, float size, bool bold);
  // True when the DejaVu files were found (otherwise a built-in Latin font stands in).
  static bool HaveDejaVu();
};

}  // namespace bf
