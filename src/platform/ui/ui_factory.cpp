/*
 * Builds widgets as object trees from shared pieces: one helper makes the bare element, others
 * stretch a child over its parent or add a label, and the larger builders put images, labels and
 * behaviour components on top. The canvas and the composite widgets hold a Build for their whole
 * body, so colours, sizes and references are in place before awake hooks run. The simple builders
 * open no Build of their own. Offsets take y as pointing up.
 */
#include "platform/ui/ui_factory.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace bf::ui {

namespace {
// Builds a hierarchy with its components' awake hooks held until it is complete.
class Build {
 public:
  // The world is looked up once and kept, so the destructor ends the build on the world it began
  // on, even if the current device changes meanwhile.
  Build() : world_(Device::Current().world()) { world_.BeginBuild(); }
  ~Build() { world_.EndBuild(); }
  Build(const Build&) = delete;
  Build& operator=(const Build&) = delete;

 private:
  World& world_;
};

// The RectTransform is added straight away, which is why the builders fetch it from a fresh
// element without a null check.
GameObject* Element(Transform* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<RectTransform>();
  return go;
}

// Stretches the element over its parent, then pulls each side in by `inset`. The top-right offset
// is negative because it counts from the upper anchor: an inset of 6 inside a 220 by 72 button
// leaves 208 by 60.
void Fill(RectTransform* rt, float inset = 0.0f) {
  rt->Stretch();
  rt->SetOffsetMin({inset, inset});
  rt->SetOffsetMax({-inset, -inset});
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, float size, Color color) {
  GameObject* go = Element(parent, name);
  auto* t = go->AddComponent<Text>(text, size);
  t->color = color;
  return t;
}
}  // namespace

GameObject* CreateCanvas(const std::string& name, Vector2 referenceResolution, int sortingOrder) {
  // Held until the return, so the canvas wakes with its resolution and sorting order set.
  Build b;
  GameObject* go = Element(nullptr, name);
  auto* c = go->AddComponent<Canvas>();
  c->referenceResolution = referenceResolution;
  c->sortingOrder = sortingOrder;
  return go;
}

RectTransform* CreateRect(Transform* parent, const std::string& name) {
  return Element(parent, name)->GetComponent<RectTransform>();
}

Image* CreateImage(Transform* parent, const std::string& name, Color color, Image::Shape shape) {
  auto* img = Element(parent, name)->AddComponent<Image>();
  img->color = color;
  img->shape = shape;
  return img;
}

Image* CreatePanel(Transform* parent, const std::string& name, Color color) {
  Image* img = CreateImage(parent, name, color);
  img->cornerRadius = 22.0f;
  img->outlineColor = style::Outline;
  img->outlineWidth = 3.0f;
  img->shadowColor = {0, 0, 0, 0.25f};
  img->shadowOffset = {0, -8};
  return img;
}

Text* CreateText(Transform* parent, const std::string& name, const std::string& text, float size,
                 Color color) {
  return Label(parent, name, text, size, color);
}

Button* CreateButton(Transform* parent, const std::string& name, const std::string& label, Color color) {
  Build b;
  Image* img = CreateImage(parent, name, color);
  img->outlineColor = style::Outline;
  img->outlineWidth = 3.0f;
  img->shadowColor = {0, 0, 0, 0.3f};
  img->GetComponent<RectTransform>()->sizeDelta = {220, 72};
  auto* button = img->gameObject()->AddComponent<Button>();
  Text* t = Label(img->transform(), "Text", label, 30.0f, Color::white());
  t->bold = true;
  t->outlineColor = style::Outline;
  t->outlineWidth = 2.0f;
  Fill(t->rectTransform(), 6.0f);
  return button;
}

Toggle* CreateToggle(Transform* parent, const std::string& name, const std::string& label, bool isOn) {
  Build b;
  GameObject* go = Element(parent, name);
  go->GetComponent<RectTransform>()->sizeDelta = {260, 56};
  // An invisible hit area: the whole row, label included, switches the toggle.
  go->AddComponent<Image>()->color = Color::clear();
  auto* toggle = go->AddComponent<Toggle>();
  Image* box = CreateImage(go->transform(), "Background", Color::white());
  box->outlineColor = style::Outline;
  box->outlineWidth = 3.0f;
  box->cornerRadius = 10.0f;
  box->rectTransform()->Place({0, 0.5f}, {0, 0}, {48, 48});
  Image* check = CreateImage(box->transform(), "Checkmark", style::Green);
  check->cornerRadius = 6.0f;
  check->raycastTarget = false;
  Fill(check->rectTransform(), 9.0f);
  Text* t = Label(go->transform(), "Label", label, 26.0f, style::Ink);
  t->alignment = TextAnchor::MiddleLeft;
  t->bold = true;
  Fill(t->rectTransform());
  // Replaces only the left and bottom offsets that Fill has just set: the text starts 60 units in,
  // leaving room for the 48-unit box, and keeps 200 of the row's 260.
  t->rectTransform()->SetOffsetMin({60, 0});
  toggle->targetGraphic.Reset(box);
  toggle->graphic.Reset(check);
  toggle->SetIsOnWithoutNotify(isOn);
  // Set here as well, so the tick matches `isOn` from the start without relying on the toggle to
  // refresh it.
  check->SetEnabled(isOn);
  return toggle;
}

Slider* CreateSlider(Transform* parent, const std::string& name, float min, float max, float value) {
  Build b;
  GameObject* go = Element(parent, name);
  go->GetComponent<RectTransform>()->sizeDelta = {320, 44};
  auto* slider = go->AddComponent<Slider>();
  Image* bg = CreateImage(go->transform(), "Background", Color::FromRGB(0xCFD8DC));
  bg->cornerRadius = 12.0f;
  bg->outlineColor = style::Outline;
  bg->outlineWidth = 3.0f;
  Fill(bg->rectTransform());
  bg->rectTransform()->SetOffsetMin({0, 10});
  bg->rectTransform()->SetOffsetMax({0, -10});
  RectTransform* fillArea = CreateRect(go->transform(), "Fill Area");
  Fill(fillArea);
  // Lies 3 units inside the bar on each side, the width of the bar's outline. Of the row's 44
  // units of height 18 remain, which the fill's corner radius of 9 rounds fully.
  fillArea->SetOffsetMin({3, 13});
  fillArea->SetOffsetMax({-3, -13});
  Image* fill = CreateImage(fillArea->transform(), "Fill", style::Yellow);
  fill->cornerRadius = 9.0f;
  fill->raycastTarget = false;
  fill->rectTransform()->sizeDelta = {};
  RectTransform* handleArea = CreateRect(go->transform(), "Handle Slide Area");
  Fill(handleArea);
  // Keeps half the handle's 40-unit width free at each end, so a handle centred on either end of
  // this area stays within the row; 280 of the 320 units are travel.
  handleArea->SetOffsetMin({20, 0});
  handleArea->SetOffsetMax({-20, 0});
  Image* handle = CreateImage(handleArea->transform(), "Handle", Color::white(), Image::Shape::Ellipse);
  handle->outlineColor = style::Outline;
  handle->outlineWidth = 3.0f;
  handle->rectTransform()->sizeDelta = {40, 0};
  slider->fillRect.Reset(fill->rectTransform());
  slider->handleRect.Reset(handle->rectTransform());
  slider->targetGraphic.Reset(handle);
  slider->minValue = min;
  slider->maxValue = max;
  // Comes after the range and the parts, so the value is applied with both in place.
  slider->SetValueWithoutNotify(value);
  return slider;
}

ScrollRect* CreateScrollView(Transform* parent, const std::string& name, ListLayout layout) {
  Build b;
  Image* bg = CreateImage(parent, name, Color{1, 1, 1, 0.85f});
  bg->outlineColor = style::Outline;
  bg->outlineWidth = 3.0f;
  bg->rectTransform()->sizeDelta = {360, 300};
  auto* scroll = bg->gameObject()->AddComponent<ScrollRect>();
  RectTransform* viewport = CreateRect(bg->transform(), "Viewport");
  Fill(viewport, 6.0f);
  viewport->gameObject()->AddComponent<RectMask2D>();
  RectTransform* content = CreateRect(viewport->transform(), "Content");
  // The pivot in the top-left corner makes the content grow down and to the right. Vertical and
  // grid lists span the viewport's width, with x anchors 0 and 1. A horizontal list has both x
  // anchors at 0, and its branch below moves the lower anchor to the bottom so that it spans the
  // height.
  content->anchorMin = {0, 1};
  content->anchorMax = {layout == ListLayout::Horizontal ? 0.0f : 1.0f, 1};
  content->pivot = {0, 1};
  content->sizeDelta = {0, 0};
  auto* fit = content->gameObject()->AddComponent<ContentSizeFitter>();
  LayoutGroup* group = nullptr;
  if (layout == ListLayout::Vertical) {
    auto* v = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->spacing = 8;
    v->childForceExpandWidth = true;
    group = v;
  } else if (layout == ListLayout::Horizontal) {
    auto* h = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 8;
    h->childForceExpandHeight = true;
    // The fitter sizes the content along the scrolling axis only; the height comes from the
    // anchors.
    fit->fitHorizontal = true;
    fit->fitVertical = false;
    content->anchorMin = {0, 0};
    group = h;
  } else {
    auto* g = content->gameObject()->AddComponent<GridLayoutGroup>();
    // At the initial size the viewport is 348 units wide, 332 without the padding: room for three
    // cells and two gaps (316), but not for four cells (424).
    g->cellSize = {100, 100};
    g->spacing = {8, 8};
    group = g;
  }
  group->padding = {8, 8, 8, 8};
  scroll->content.Reset(content);
  scroll->viewport.Reset(viewport);
  scroll->horizontal = layout == ListLayout::Horizontal;
  scroll->vertical = layout != ListLayout::Horizontal;
  return scroll;
}

InputField* CreateInputField(Transform* parent, const std::string& name, const std::string& placeholder,
                             int characterLimit) {
  Build b;
  Image* bg = CreateImage(parent, name, Color::white());
  bg->outlineColor = style::Outline;
  bg->outlineWidth = 3.0f;
  bg->cornerRadius = 12.0f;
  bg->rectTransform()->sizeDelta = {360, 60};
  auto* field = bg->gameObject()->AddComponent<InputField>();
  field->characterLimit = characterLimit;
  Text* hint = Label(bg->transform(), "Placeholder", placeholder, 26.0f, Color{0.45f, 0.5f, 0.55f, 1});
  hint->alignment = TextAnchor::MiddleLeft;
  Fill(hint->rectTransform(), 14.0f);
  Text* text = Label(bg->transform(), "Text", "", 26.0f, style::Ink);
  text->alignment = TextAnchor::MiddleLeft;
  text->wrap = false;
  // The same inset as the hint, so typed text begins where the placeholder did.
  Fill(text->rectTransform(), 14.0f);
  field->textComponent.Reset(text);
  field->placeholder.Reset(hint);
  return field;
}

}  // namespace bf::ui
