/*
 * Registers a template that builds the tag's objects, and drives the finished tag through small
 * setters. Colour and opacity are set apart: SetColor keeps the current alpha and SetFade keeps
 * the colour, so they can be called in either order. The health line slides sideways inside a
 * masking frame, and the frame is reached as the line's parent.
 */
#include "ui/player_ui_hud.h"

#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/hud_style.h"

namespace bf {

void PlayerUIHUD::Awake() {
  rectTransform.Reset(GetComponent<RectTransform>());
  // Fills only references not already set, finding the children by the same names the template
  // gives them.
  if (!playerName)
    if (Transform* t = transform()->Find(NAME)) playerName.Reset(t->gameObject()->GetComponent<Text>());
  if (!hpLine)
    if (Transform* t = transform()->Find(std::string(HP_FRAME) + "/" + HP_LINE))
      hpLine.Reset(t->gameObject()->GetComponent<Image>());
}

void PlayerUIHUD::UpdateHP_K(float k) {
  Image* bar = hpLine.get();
  if (!bar) return;
  RectTransform* rt = bar->rectTransform();
  // With a width of 100 and k at 0.25, x is -75, leaving a quarter of the line inside the frame.
  // Values outside 0 to 1 are clamped.
  rt->anchoredPosition.x = (Mathf::Clamp01(k) - 1.0f) * rt->sizeDelta.x;
}

void PlayerUIHUD::SetColor(Color name, Color healthLine) {
  if (Text* t = playerName.get()) t->color = {name.r, name.g, name.b, t->color.a};
  if (Image* bar = hpLine.get()) bar->color = {healthLine.r, healthLine.g, healthLine.b, bar->color.a};
}

void PlayerUIHUD::SetFade(float alpha) {
  if (Text* t = playerName.get()) {
    t->color.a = alpha;
    t->outlineColor.a = alpha;
    t->shadowColor.a = 0.45f * alpha;
  }
  if (Image* bar = hpLine.get()) bar->color.a = alpha;
  // Scales from the constant rather than the current alpha, so repeated fades do not compound.
  if (Image* back = hpLine ? hpLine->transform()->parent()->gameObject()->GetComponent<Image>() : nullptr)
    back->color.a = hud_style::BACKING.a * alpha;
}

void PlayerUIHUD::SetName(const std::string& name) {
  if (Text* t = playerName.get()) t->text = name;
}

void PlayerUIHUD::ShowHpLine(bool show) {
  // Switches the frame rather than the line, so the backing disappears with it.
  if (Image* bar = hpLine.get())
    if (Transform* frame = bar->transform()->parent()) frame->gameObject()->SetActive(show);
}

void PlayerUIHUD::RegisterTemplate() {
  ObjectTemplates::Register(TEMPLATE, [](GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.0f};
    rt->sizeDelta = {180, 52};
    GameObject* name = GameObject::Create(NAME, root.transform());
    auto* nrt = name->AddComponent<RectTransform>();
    nrt->Place({0.5f, 1.0f}, {0, -14}, {260, 28});
    nrt->pivot = {0.5f, 0.5f};
    auto* label = name->AddComponent<Text>("", hud_style::TAG_FONT);
    hud_style::Outlined(*label, hud_style::TAG_OUTLINE);  // reads against a bright sky too
    label->wrap = false;
    GameObject* frame = GameObject::Create(HP_FRAME, root.transform());
    auto* frt = frame->AddComponent<RectTransform>();
    frt->Place({0.5f, 0.0f}, {0, 8}, {hud_style::TAG_BAR_WIDTH, hud_style::TAG_BAR_HEIGHT});
    frt->pivot = {0.5f, 0.5f};
    auto* back = frame->AddComponent<Image>();
    hud_style::Backing(*back, hud_style::TAG_BAR_HEIGHT * 0.5f);
    // Clips the part of the line that has slid out; the line must stay a child of this frame.
    frame->AddComponent<RectMask2D>();
    GameObject* line = GameObject::Create(HP_LINE, frame->transform());
    auto* lrt = line->AddComponent<RectTransform>();
    lrt->anchorMin = lrt->anchorMax = {0, 0.5f};
    // The left pivot on the frame's left edge makes x = 0 the full position that UpdateHP_K counts
    // from.
    lrt->pivot = {0, 0.5f};
    lrt->sizeDelta = {hud_style::TAG_BAR_WIDTH, hud_style::TAG_BAR_HEIGHT};
    auto* fill = line->AddComponent<Image>();
    fill->raycastTarget = false;
    fill->cornerRadius = hud_style::TAG_BAR_HEIGHT * 0.5f;
    root.AddComponent<PlayerUIHUD>();
  });
}

}  // namespace bf
