// A label: DejaVu Sans (Latin and Cyrillic) at a size and colour, aligned in its rectangle,
// wrapped at its width, with the rich-text tags, an optional outline and drop shadow for the
// cartoon look. Its layout is measured headless too.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_anchor.h"

namespace bf {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string t, float size = 28.0f) : Text() {
    text = std::move(t);
    fontSize = size;
  }

  std::string text;
  float fontSize = 28.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool richText = true;
  bool bold = false;
  float lineSpacing = 1.0f;
  Color outlineColor = Color::clear();
  float outlineWidth = 0.0f;
  Color shadowColor = Color::clear();
  Vector2 shadowOffset{2, -2};

  // The text as a player reads it (tags removed).
  std::string plainText() const { return richText ? RichText::Strip(text) : text; }
  float preferredWidth() const;
  float preferredHeight() const;
  int lineCount() const;

  void Paint(UiPainter& painter, const Rect& rect, float alpha) override;

  struct Piece {
    size_t run;
    size_t begin, end;  // bytes in the run's text
    float x, width;
  };
  struct Line {
    std::vector<Piece> pieces;
    float width = 0, height = 0;
  };
  // Lines at a given wrapping width (<= 0: no wrapping).
  const std::vector<Line>& Layout(float width) const;
  const std::vector<TextRun>& runs() const;

 private:
  void Relayout(float width) const;
  mutable std::vector<TextRun> runs_;
  mutable std::vector<Line> lines_;
  mutable std::string cachedText_;
  mutable float cachedWidth_ = -1, cachedSize_ = -1;
  mutable bool cachedBold_ = false, cachedRich_ = false, cachedWrap_ = false;
  mutable Color cachedColor_;
};

}  // namespace bf
