/*
 * Layout splits the text into coloured runs and packs their words into lines of pieces, which
 * refer to bytes in the runs instead of copying them. Measuring and painting share this one cached
 * result, rebuilt by Relayout when a compared input differs. A reference returned by Layout or
 * runs therefore holds the old contents only until the next rebuild.
 */
#include "platform/ui/text.h"

#include <imgui.h>

#include "platform/render/render_quality.h"
#include "platform/render/ui_fonts.h"

namespace bf {

namespace {
ImFont* FontOf(const TextRun& r) { return r.bold ? UiFonts::Bold() : UiFonts::Regular(); }
float Measure(const TextRun& r, float size, size_t b, size_t e) {
  return FontOf(r)->CalcTextSizeA(size, 1e9f, 0.0f, r.text.data() + b, r.text.data() + e).x;
}
}  // namespace

const std::vector<TextRun>& Text::runs() const {
  Layout(cachedWidth_ < 0 ? 0 : cachedWidth_);
  return runs_;
}

const std::vector<Text::Line>& Text::Layout(float width) const {
  // Without wrapping the width is irrelevant; making it 0 keeps a resized rectangle from forcing a
  // new layout.
  if (!wrap) width = 0;
  if (cachedText_ != text || cachedWidth_ != width || cachedSize_ != fontSize || cachedBold_ != bold ||
      cachedRich_ != richText || cachedWrap_ != wrap || !(cachedColor_ == color))
    Relayout(width);
  return lines_;
}

void Text::Relayout(float width) const {
  cachedText_ = text, cachedWidth_ = width, cachedSize_ = fontSize, cachedBold_ = bold;
  cachedRich_ = richText, cachedWrap_ = wrap, cachedColor_ = color;
  // Runs carry opaque colours; the text's own alpha fades all of them when painting.
  Color opaque{color.r, color.g, color.b, 1.0f};
  runs_ = richText ? RichText::Parse(text, opaque, bold) : std::vector<TextRun>{{text, opaque, bold, 0}};
  // One line exists from the start, so lines_.back() is valid and an empty text still has a line's
  // height.
  lines_.assign(1, Line{});
  auto sizeOf = [&](const TextRun& r) { return r.size > 0 ? r.size : fontSize; };
  auto place = [&](size_t run, size_t b, size_t e, float w) {
    Line& line = lines_.back();
    // Pieces of one run next to each other join up.
    if (!line.pieces.empty() && line.pieces.back().run == run && line.pieces.back().end == b) {
      line.pieces.back().end = e;
      line.pieces.back().width += w;
    } else {
      line.pieces.push_back({run, b, e, line.width, w});
    }
    line.width += w;
    line.height = std::max(line.height, sizeOf(runs_[run]) * lineSpacing);
  };
  for (size_t ri = 0; ri < runs_.size(); ++ri) {
    const std::string& s = runs_[ri].text;
    float size = sizeOf(runs_[ri]);
    for (size_t i = 0; i < s.size();) {
      if (s[i] == '\n') {
        // A blank line has no piece to give it a height, so it takes that of the run holding the
        // line break.
        if (lines_.back().height == 0) lines_.back().height = size * lineSpacing;
        lines_.emplace_back();
        ++i;
        continue;
      }
      // A token is a stretch of spaces or of other bytes. Cutting there cannot split a UTF-8
      // character, whose multi-byte sequences never contain a space or line break byte.
      bool space = s[i] == ' ';
      size_t j = i;
      while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) ++j;
      float w = Measure(runs_[ri], size, i, j);
      Line& line = lines_.back();
      // Only a word can wrap, and only on a line that has some width, so an overlong word stays
      // whole. The half unit absorbs rounding: at width 100, 60 + 40.4 still fits and 60 + 41
      // wraps.
      if (width > 0 && !space && line.width > 0 && line.width + w > width + 0.5f) {
        // Trailing spaces do not count at the end of a wrapped line.
        while (!line.pieces.empty() &&
               runs_[line.pieces.back().run].text[line.pieces.back().end - 1] == ' ') {
          auto& p = line.pieces.back();
          // Each space is measured in its own run's font and size, since the trailing spaces may
          // cross several runs.
          float sw = Measure(runs_[p.run], sizeOf(runs_[p.run]), p.end - 1, p.end);
          p.end -= 1, p.width -= sw, line.width -= sw;
          if (p.end == p.begin) line.pieces.pop_back();
        }
        // This may move the lines in memory, so the reference above must not be used afterwards.
        lines_.emplace_back();
      }
      if (!(space && lines_.back().pieces.empty() && lines_.size() > 1 && width > 0)) place(ri, i, j, w);
      i = j;
    }
  }
  for (auto& l : lines_)
    if (l.height == 0) l.height = fontSize * lineSpacing;
}

float Text::preferredWidth() const {
  float w = 0;
  bool keep = wrap;
  // Wrapping is switched off just for this measurement. The cache is then left holding unwrapped
  // lines, and a wrapped label is laid out again on its next use.
  const_cast<Text*>(this)->wrap = false;
  for (auto& l : Layout(0)) w = std::max(w, l.width);
  const_cast<Text*>(this)->wrap = keep;
  return w;
}

float Text::preferredHeight() const {
  auto* rt = rectTransform();
  float h = 0;
  for (auto& l : Layout(rt ? rt->rect().width : 0)) h += l.height;
  return h;
}

int Text::lineCount() const {
  auto* rt = rectTransform();
  return static_cast<int>(Layout(rt ? rt->rect().width : 0).size());
}

void Text::Paint(UiPainter& p, const Rect& r, float alpha) {
  const auto& lines = Layout(r.width);
  float total = 0;
  for (auto& l : lines) total += l.height;
  // The top of the text block: 40 units of text centred in 100 start 30 below the top edge. Text
  // taller than the rectangle sticks out equally at both ends when centred.
  float y = r.yMax() - (r.height - total) * AnchorYFromTop(alignment);
  float ax = AnchorX(alignment);
  auto draw = [&](Vector2 offset, const Color* force) {
    float ly = y;
    for (const auto& line : lines) {
      float x0 = r.x + (r.width - line.width) * ax;
      for (const auto& piece : line.pieces) {
        const TextRun& run = runs_[piece.run];
        Color c = force ? *force : run.color;
        // The label's own red, green and blue are already in the run colours, so only its alpha is
        // applied here.
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha * color.a};
        float size = run.size > 0 ? run.size : fontSize;
        // Smaller runs sit on the line's baseline.
        float drop = (line.height - size * lineSpacing) * 0.8f;
        p.Text(FontOf(run), size, {x0 + piece.x + offset.x, ly - drop + offset.y}, ToImColor(c),
               run.text.data() + piece.begin, run.text.data() + piece.end);
      }
      ly -= line.height;
    }
  };
  // Later copies cover earlier ones, so the shadow goes first, then the outline, then the text
  // itself.
  if (shadowColor.a > 0) draw(shadowOffset, &shadowColor);
  if (outlineWidth > 0 && outlineColor.a > 0) {
    // Eight copies make a round outline; a weak device draws the four corners only.
    float o = outlineWidth;
    // The corners must stay in the first four places, because the reduced outline draws just
    // those.
    const Vector2 around[] = {Vector2(-o, -o), Vector2(o, o), Vector2(-o, o), Vector2(o, -o),
                              Vector2(-o, 0),  Vector2(o, 0), Vector2(0, -o), Vector2(0, o)};
    size_t copies = RenderQuality::Current().settings().smoothInterface ? 8 : 4;
    for (size_t i = 0; i < copies; ++i) draw(around[i], &outlineColor);
  }
  draw({}, nullptr);
}

}  // namespace bf
