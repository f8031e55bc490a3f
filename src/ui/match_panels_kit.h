// The look shared by the match panels (team choice, scoreboards, death, kick and result
// windows): dimmed full-screen layers, cream boxes, outlined labels, pill buttons, scrolling
// lists and rows whose cells sit at fractions of the row's width.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bf {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;

namespace panel_kit {

inline constexpr Color DIM = {0.02f, 0.04f, 0.09f, 0.7f};
inline constexpr Color BOX = Color::FromRGB(0xFFF1D0);
inline constexpr Color BOX_EDGE = Color::FromRGB(0x1B2A49);
inline constexpr Color ROW = {1, 1, 1, 0.75f};
inline constexpr Color ROW_OWN = Color::FromRGB(0xFFD84D);
inline constexpr Color HEADER = Color::FromRGB(0x1B2A49);
inline constexpr Color WIN = Color::FromRGB(0x38B000);
inline constexpr Color DEFEAT = Color::FromRGB(0xEB5757);
inline constexpr float ROW_HEIGHT = 40.0f;

// Anchored at a point of the parent, centred on `position` from it.
void Place(RectTransform* rt, Vector2 anchor, Vector2 position, Vector2 size);
// A full-screen layer (hidden when `active` is false), with a dimmed backdrop when `dim`.
RectTransform* Layer(Transform* parent, const std::string& name, bool active, bool dim);
// A rounded cream box with an outline and a drop shadow.
Image* Box(Transform* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
           Color color = BOX);
// Dark ink text, bold when `bold`.
Text* Label(Transform* parent, const std::string& name, const std::string& text, float size, Vector2 anchor,
            Vector2 position, Vector2 width_height, bool bold = false);
// White outlined text for over the dimmed backdrop and coloured plates.
Text* Title(Transform* parent, const std::string& name, const std::string& text, float size, Vector2 anchor,
            Vector2 position, Vector2 width_height);
Button* PillButton(Transform* parent, const std::string& name, const std::string& label, Vector2 anchor,
                   Vector2 position, Vector2 size, Color color);
// A vertical scrolling list; returns the content that rows go under.
RectTransform* List(Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                    Vector2 size);

// A list row with a background image (the row's root) of ROW_HEIGHT.
Image* Row(Transform* parent, const std::string& name);
// A label of a row between fractions `from` and `to` of its width.
Text* Cell(Transform* row, const std::string& name, float from, float to, bool alignLeft = false);
// Paints `background` in `color` and sets the labels bold (our own row).
void Highlight(Image* background, Color color, const std::vector<Text*>& boldLabels);
// Removes every row under `content` (hidden at once, destroyed at the end of the frame).
void ClearRows(Transform* content);
// Re-orders `rows` under their parent as listed.
void PlaceInOrder(const std::vector<Transform*>& rows);

}  // namespace panel_kit
}  // namespace bf
