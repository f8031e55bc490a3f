/*
 * Draws our character's hit points as a line whose width is a share of its background's. Start
 * launches a sequence that waits for our character and draws a full line; later values arrive
 * through UpdateHP. The current widget is registered per device from Awake to OnDestroy.
 */
#include "ui/hip_points_widget.h"

#include <cmath>
#include <string>

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bf {

namespace {
CharacterMotor* OurPlayer() {
  GameController* gc = GameController::instance();
  return gc ? gc->OurPlayer : nullptr;
}
}  // namespace

HipPointsWidget* HipPointsWidget::instance() {
  return Device::Current().Get<HipPointsWidgetStatics>().instance;
}

void HipPointsWidget::Awake() { Device::Current().Get<HipPointsWidgetStatics>().instance = this; }

void HipPointsWidget::OnDestroy() {
  auto& s = Device::Current().Get<HipPointsWidgetStatics>();
  // A newer widget may have registered itself already, and its entry must survive this one's
  // destruction.
  if (s.instance == this) s.instance = nullptr;
}

void HipPointsWidget::Start() { StartSequence(DrawWhenReady()); }

Sequence HipPointsWidget::DrawWhenReady() {
  while (!OurPlayer()) co_await WaitFrame{};
  UpdateHP(static_cast<float>(OurPlayer()->playerInfo.max_hp));
}

void HipPointsWidget::UpdateHP(float value) {
  RectTransform* back = darkBack.get();
  RectTransform* fill = line.get();
  if (!back || !fill) return;
  // Negative means not worked out yet. Once set, the factor is kept for the widget's life: a
  // maximum of 200 gives 0.005, so 50 hit points fill a quarter.
  if (inversMaxHp < 0) {
    CharacterMotor* ours = OurPlayer();
    if (!ours || ours->playerInfo.max_hp <= 0) return;  // drawn once our character exists
    inversMaxHp = 1.0f / static_cast<float>(ours->playerInfo.max_hp);
  }
  // Hit points above the maximum (a heal past it) or below zero stay inside the background.
  float k = Mathf::Clamp01(value * inversMaxHp);
  fill->sizeDelta.x = back->sizeDelta.x * k;
  // Rounding up keeps 0.3 hit points from reading as 0 while some health is left.
  if (Text* label = hpLabel.get())
    label->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0f, value))));
}

}  // namespace bf
