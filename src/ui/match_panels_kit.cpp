/*
 * Stateless builders over the ui factory that give the match screen's widgets one look. Boxes,
 * labels, buttons and lists all hand their rect to Place, so anchor, position and size mean the
 * same for each. A table comes from chaining List, Row and Cell: List returns the content, Row
 * adds a strip under it and Cell divides the strip. ClearRows and PlaceInOrder then empty or sort
 * those strips.
 */
#include "ui/match_panels_kit.h"

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui_factory.h"
#include "ui/hud_style.h"

namespace bf::panel_kit {

void Place(RectTransform* rt, Vector2 anchor, Vector2 position, Vector2 size) {
  // With both anchors on one point, sizeDelta is the true size and not a margin on a stretched
  // parent. Anchor {0, 0.5}, position {200, 0} and width 300 span 50 to 350 from the parent's left
  // edge.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
}

RectTransform* Layer(Transform* parent, const std::string& name, bool active, bool dim) {
  RectTransform* rt = ui::CreateRect(parent, name);
  rt->Stretch();
  if (dim) {
    // Created before the caller adds anything to the layer, so later siblings draw over the shade.
    Image* shade = ui::CreateImage(rt->transform(), "Dim", DIM, Image::Shape::Rectangle);
    shade->rectTransform()->Stretch();
  }
  rt->gameObject()->SetActive(active);
  return rt;
}

Image* Box(Transform* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
           Color color) {
  Image* box = ui::CreatePanel(parent, name, color);
  box->outlineColor = BOX_EDGE;
  box->outlineWidth = 3.0f;
  Place(box->rectTransform(), anchor, position, size);
  return box;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, float size, Vector2 anchor,
            Vector2 position, Vector2 widthHeight, bool bold) {
  Text* t = ui::CreateText(parent, name, text, size, ui::style::Ink);
  t->bold = bold;
  t->wrap = false;
  Place(t->rectTransform(), anchor, position, widthHeight);
  return t;
}

Text* Title(Transform* parent, const std::string& name, const std::string& text, float size, Vector2 anchor,
            Vector2 position, Vector2 widthHeight) {
  Text* t = Label(parent, name, text, size, anchor, position, widthHeight, true);
  hud_style::Outlined(*t, 3.0f);
  return t;
}

Button* PillButton(Transform* parent, const std::string& name, const std::string& label, Vector2 anchor,
                   Vector2 position, Vector2 size, Color color) {
  Button* b = ui::CreateButton(parent, name, label, color);
  auto* img = b->GetComponent<Image>();
  // Half the height rounds the ends fully: a button 80 high gets radius 40 and, below, a 33.6
  // font.
  img->cornerRadius = size.y * 0.5f;
  img->outlineColor = BOX_EDGE;
  img->outlineWidth = 3.0f;
  Place(b->GetComponent<RectTransform>(), anchor, position, size);
  if (Transform* t = b->transform()->Find("Text")) {
    auto* text = t->gameObject()->GetComponent<Text>();
    hud_style::Outlined(*text, 2.0f);
    text->fontSize = size.y * 0.42f;
  }
  return b;
}

RectTransform* List(Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                    Vector2 size) {
  ScrollRect* scroll = ui::CreateScrollView(parent, name, ui::ListLayout::Vertical);
  Place(scroll->GetComponent<RectTransform>(), anchor, position, size);
  RectTransform* content = scroll->content.get();
  // Ten rows of ROW_HEIGHT then take 10 * 40 + 9 * 4 = 436 units, before any padding.
  if (auto* group = content->GetComponent<VerticalLayoutGroup>()) group->spacing = 4;
  return content;
}

Image* Row(Transform* parent, const std::string& name) {
  Image* bg = ui::CreateImage(parent, name, ROW);
  bg->cornerRadius = 10.0f;
  bg->raycastTarget = false;
  // Only the height is fixed here; the zero width relies on the parent's layout.
  bg->rectTransform()->sizeDelta = {0, ROW_HEIGHT};
  return bg;
}

Text* Cell(Transform* row, const std::string& name, float from, float to, bool alignLeft) {
  Text* t = ui::CreateText(row, name, "", 22.0f, ui::style::Ink);
  t->wrap = false;
  t->alignment = alignLeft ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter;
  RectTransform* rt = t->rectTransform();
  // In a row 600 wide, 0.1 to 0.5 covers 60 to 300, and left-aligned text starts at 70.
  rt->SetAnchors({from, 0}, {to, 1});
  rt->SetOffsetMin({alignLeft ? 10.0f : 0.0f, 0});
  rt->SetOffsetMax({0, 0});
  return t;
}

void Highlight(Image* background, Color color, const std::vector<Text*>& boldLabels) {
  // Only switches the highlight on; a caller that reuses the row must restore colour and weight
  // itself.
  if (background) background->color = color;
  for (Text* t : boldLabels)
    if (t) t->bold = true;
}

void ClearRows(Transform* content) {
  if (!content) return;
  World& world = Device::Current().world();
  // Walks a copy, so hiding and destroying children cannot disturb the loop.
  for (Transform* child : std::vector<Transform*>(content->children())) {
    child->gameObject()->SetActive(false);
    world.Destroy(child->gameObject());
  }
}

void PlaceInOrder(const std::vector<Transform*>& rows) {
  // Ascending order matters: putting row i in slot i leaves the slots before it as already set.
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i]) rows[i]->SetSiblingIndex(static_cast<int>(i));
}

}  // namespace bf::panel_kit
