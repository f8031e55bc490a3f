// The immediate-mode overlay for plain labels, boxes and simple buttons, in screen pixels with
// the origin at the top-left (like the engine's GUI calls). Components that derive from
// OverlayBehaviour get OnGUI() once a frame; calls made there are drawn over the widgets. What
// was shown stays readable for tests through Labels().
#pragma once

#include <string>
#include <vector>

#include "platform/render/component_list.h"
#include "platform/render/geometry.h"
#include "platform/ui/text_anchor.h"

namespace bf {

struct OverlayFrame;

struct GUIStyle {
  float fontSize = 22.0f;
  Color textColor = Color::white();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  Color background = Color::clear();
  bool shadow = true;
};

class GUI {
 public:
  static void Label(const Rect& rect, const std::string& text, const GUIStyle& style = {});
  static void Box(const Rect& rect, Color color, float cornerRadius = 8.0f);
  // True on the frame a finger or the mouse is released inside the rectangle.
  static bool Button(const Rect& rect, const std::string& text, const GUIStyle& style = {});
  // Labels shown in the last frame, in order.
  static std::vector<std::string> Labels();
};

class OverlayBehaviour : public ListedComponent<OverlayBehaviour> {
 public:
  virtual void OnGUI() {}
};

class ImmediateGui {
 public:
  // Runs every OnGUI (in the render phase, headless too) and keeps what they asked for.
  static void RunFrame();
  static void Paint(OverlayFrame& frame);
};

}  // namespace bf
