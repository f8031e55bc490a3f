/*
 * Checks the parsing of markup into styled runs and the breaking of labels into lines. Parsing
 * works on plain strings and needs no device, while the wrapping test uses the canvas fixture
 * because it depends on a rectangle's width and on measured letters.
 */
#include "platform/render/ui_fonts.h"
#include "platform/ui/rich_text.h"
#include "ui_fixture.h"

namespace bf {
namespace {

using test::UiFixture;

TEST(RichText, ParsesBoldColourAndSizeAndLeavesUnknownTags) {
  const Color base = Color::white();
  struct Case {
    std::string text;
    std::vector<TextRun> runs;
  };
  Color red = Color::FromRGB(0xFF0000);
  // Tags that cannot be read stay in the text together with their closing tag, and an unclosed one
  // lasts to the end. A size of 0 means that no tag set one.
  std::vector<Case> cases = {
      {"plain", {{"plain", base, false, 0}}},
      {"<b><color=#FF0000>Bob</color></b> killed you",
       {{"Bob", red, true, 0}, {" killed you", base, false, 0}}},
      {"a<size=40>B</size>c", {{"a", base, false, 0}, {"B", base, false, 40}, {"c", base, false, 0}}},
      {"<color=#00ff0080>half</color>", {{"half", {0, 1, 0, 128 / 255.0f}, false, 0}}},
      {"<blink>x</blink>", {{"<blink>x</blink>", base, false, 0}}},
      {"<color=#XYZ>x</color>", {{"<color=#XYZ>x</color>", base, false, 0}}},
      {"2 < 3 > 1", {{"2 < 3 > 1", base, false, 0}}},
      {"<b>open", {{"open", base, true, 0}}},
      {"<color=red>R</color>", {{"R", Color::red(), false, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RichText::Parse(c.text, base, false), c.runs);
  }
  EXPECT_EQ(RichText::Strip("<b><color=#12AB34>Вася</color></b>: привет"), "Вася: привет");
}

using TextTest = UiFixture;

TEST_F(TextTest, WrapsAtItsWidthAndMeasuresCyrillic) {
  ASSERT_TRUE(UiFonts::HaveDejaVu());
  Text* t = ui::CreateText(root, "Msg", "Flag captured! +1 score", 28);
  // Wide enough for a single line, so the width measured next is that of the unwrapped text; 70%
  // of it then forces a second line.
  t->rectTransform()->sizeDelta = {2000, 100};
  Layout();
  EXPECT_EQ(t->lineCount(), 1);
  float w = t->preferredWidth();
  EXPECT_GT(w, 200);
  t->rectTransform()->sizeDelta = {w * 0.7f, 100};
  Layout();
  EXPECT_EQ(t->lineCount(), 2);
  // Two lines of 28 each: the line height equals the font size.
  EXPECT_NEAR(t->preferredHeight(), 56, 1e-3);
  t->wrap = false;
  // The new setting counts at once, without another Layout().
  EXPECT_EQ(t->lineCount(), 1);
  EXPECT_GT(UiFonts::TextWidth("Привет", 28, false), 60);
  // Bold letters are wider than regular ones.
  EXPECT_GT(UiFonts::TextWidth("Score", 28, true), UiFonts::TextWidth("Score", 28, false));
  t->text = "one\ntwo\n\nfour";
  // Three line breaks make four lines, the empty one included, even with wrapping off.
  EXPECT_EQ(t->lineCount(), 4);
}

}  // namespace
}  // namespace bf
