// The rich-text tags of interface texts: <b>...</b>, <color=#RRGGBB>...</color> (also
// #RRGGBBAA and a few colour names), <size=N>...</size> and <i>...</i> (drawn upright). Tags
// that are not understood stay in the text as written.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bf {

struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  float size = 0.0f;  // 0: the text's own size
  bool operator==(const TextRun&) const = default;
};

class RichText {
 public:
  static std::vector<TextRun> Parse(const std::string& text, Color baseColor, bool baseBold);
  // The text without the tags that Parse understands.
  static std::string Strip(const std::string& text);
};

}  // namespace bf
