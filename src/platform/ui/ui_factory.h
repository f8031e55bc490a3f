// Ready-made widgets in the game's cartoon style (rounded shapes, bold outlined labels), each a
// small object tree with named parts: the way screens and tests build interfaces in code.
#pragma once

#include <string>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace bf::ui {

namespace style {
inline constexpr Color Blue = Color::FromRGB(0x2F80ED);
inline constexpr Color Red = Color::FromRGB(0xEB5757);
inline constexpr Color Yellow = Color::FromRGB(0xFFC93C);
inline constexpr Color Green = Color::FromRGB(0x38B000);
inline constexpr Color Panel = Color::FromRGB(0xFFF1D0);
inline constexpr Color Ink = Color::FromRGB(0x212121);
inline constexpr Color Outline = Color::FromRGB(0x1B2A49);
}  // namespace style

GameObject* CreateCanvas(const std::string& name, Vector2 referenceResolution = {1280, 720},
                         int sortingOrder = 0);
// An empty element.
RectTransform* CreateRect(Transform* parent, const std::string& name);
Image* CreateImage(Transform* parent, const std::string& name, Color color,
                   Image::Shape shape = Image::Shape::Rounded);
// A rounded panel with an outline and a drop shadow.
Image* CreatePanel(Transform* parent, const std::string& name, Color color = style::Panel);
Text* CreateText(Transform* parent, const std::string& name, const std::string& text, float size = 28.0f,
                 Color color = style::Ink);
// Parts: the button's Image, and a child "Text".
Button* CreateButton(Transform* parent, const std::string& name, const std::string& label,
                     Color color = style::Blue);
// Parts: "Background", "Background/Checkmark", "Label".
Toggle* CreateToggle(Transform* parent, const std::string& name, const std::string& label, bool isOn);
// Parts: "Background", "Fill Area/Fill", "Handle Slide Area/Handle".
Slider* CreateSlider(Transform* parent, const std::string& name, float min, float max, float value);
enum class ListLayout { Vertical, Horizontal, Grid };
// Parts: "Viewport" (clips), "Viewport/Content" (laid out and sized to its rows).
ScrollRect* CreateScrollView(Transform* parent, const std::string& name, ListLayout layout);
// Parts: "Text", "Placeholder".
InputField* CreateInputField(Transform* parent, const std::string& name, const std::string& placeholder,
                             int characterLimit = 0);

}  // namespace bf::ui
