/*
 * Records labels and boxes as commands while the OnGUI calls run, and draws them later from the
 * finished list. RunFrame fills `building` and swaps it into `shown`, which Paint and Labels read
 * without changing, so it has to run before Paint for a frame's own calls to appear. A button is
 * queued as a box and a label, and answers at once from the current touches.
 */
#include "platform/ui/immediate_gui.h"

#include <imgui.h>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/overlay_layer.h"
#include "platform/render/ui_fonts.h"
#include "platform/ui/ui_painter.h"

namespace bf {

namespace {
struct Command {
  enum class Kind { Label, Box } kind;
  Rect rect;
  std::string text;
  GUIStyle style;
  Color color;
  float radius = 0;
};

struct GuiState {
  std::vector<Command> building, shown;
};

GuiState& State() { return Device::Current().Get<GuiState>(); }

// Touches have y going up and the rectangle has y going down, so y is flipped: on a screen 1080
// high a touch at 1000 becomes 80. The start is tested too, so a finger that slides in from
// elsewhere does not press the button.
bool ReleasedInside(const Rect& topLeftRect) {
  float h = static_cast<float>(Screen::height());
  for (const Touch& t : Input::touches()) {
    if (t.phase != TouchPhase::Ended) continue;
    Vector2 p(t.position.x, h - t.position.y);
    Vector2 start(t.rawPosition.x, h - t.rawPosition.y);
    if (topLeftRect.Contains(p) && topLeftRect.Contains(start)) return true;
  }
  return false;
}
}  // namespace

void GUI::Label(const Rect& rect, const std::string& text, const GUIStyle& style) {
  State().building.push_back({Command::Kind::Label, rect, text, style, style.textColor});
}

void GUI::Box(const Rect& rect, Color color, float cornerRadius) {
  State().building.push_back({Command::Kind::Box, rect, "", {}, color, cornerRadius});
}

bool GUI::Button(const Rect& rect, const std::string& text, const GUIStyle& style) {
  Box(rect, style.background.a > 0 ? style.background : Color::FromRGB(0x2F80ED), 10.0f);
  GUIStyle centered = style;
  centered.alignment = TextAnchor::MiddleCenter;
  Label(rect, text, centered);
  return ReleasedInside(rect);
}

// Called from inside OnGUI, this gives the previous frame's labels, because the swap comes after
// all the calls.
std::vector<std::string> GUI::Labels() {
  std::vector<std::string> out;
  for (auto& c : State().shown)
    if (c.kind == Command::Kind::Label) out.push_back(c.text);
  return out;
}

void ImmediateGui::RunFrame() {
  auto& s = State();
  // The last swap left an older list here. Anything queued outside OnGUI is dropped with it.
  s.building.clear();
  auto list = ComponentList<OverlayBehaviour>::Current().items();
  for (OverlayBehaviour* b : list)
    if (b->isActiveAndEnabled()) b->OnGUI();
  s.shown.swap(s.building);
}

void ImmediateGui::Paint(OverlayFrame& frame) {
  ImDrawList* dl = frame.drawList;
  for (const auto& c : State().shown) {
    ImVec2 a(c.rect.x, c.rect.y), b(c.rect.xMax(), c.rect.yMax());
    if (c.kind == Command::Kind::Box) {
      dl->AddRectFilled(a, b, ToImColor(c.color), c.radius);
      continue;
    }
    ImFont* font = c.style.bold ? UiFonts::Bold() : UiFonts::Regular();
    // Measuring wraps at the same width as the drawing below, so the leftover space is right: text
    // 80 wide in a 200 wide rectangle starts 60 in at an anchor factor of 0.5.
    ImVec2 size = font->CalcTextSizeA(c.style.fontSize, 1e9f, c.rect.width, c.text.c_str());
    if (c.style.background.a > 0) dl->AddRectFilled(a, b, ToImColor(c.style.background), 6.0f);
    ImVec2 pos(c.rect.x + (c.rect.width - size.x) * AnchorX(c.style.alignment),
               c.rect.y + (c.rect.height - size.y) * AnchorYFromTop(c.style.alignment));
    if (c.style.shadow)
      dl->AddText(font, c.style.fontSize, ImVec2(pos.x + 2, pos.y + 2), IM_COL32(0, 0, 0, 140),
                  c.text.c_str(), nullptr, c.rect.width);
    dl->AddText(font, c.style.fontSize, pos, ToImColor(c.color), c.text.c_str(), nullptr, c.rect.width);
  }
}

}  // namespace bf
