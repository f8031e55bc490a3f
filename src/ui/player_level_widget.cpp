/*
 * Draws the level and the experience bar once on Start, then again whenever the experience event
 * fires.
 */
#include "ui/player_level_widget.h"

#include "services/statistics_manager.h"

#include <string>

#include "data/data_model.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/hud_seams.h"

namespace bf {

void PlayerLevelWidget::Start() {
  StatisticsManager::ExpChanged().Subscribe(this, [this] { Redraw(); });
  Redraw();
}

void PlayerLevelWidget::Redraw() {
  DataModel* catalog = DataModel::instance();
  if (!catalog) return;
  if (Text* label = playerLevelLabel.get()) label->text = std::to_string(catalog->PlayerLevelIndex());
  RectTransform* bar = progressLine.get();
  if (!bar) return;
  int levelMax = catalog->CurrentLevelMaxExp();
  // A level table without a threshold draws an empty bar rather than dividing by zero.
  float k = levelMax > 0
                ? Mathf::Clamp01(static_cast<float>(DataModel::PlayerExp()) / static_cast<float>(levelMax))
                : 0.0f;
  float width = bar->sizeDelta.x;
  // The bar slides instead of shrinking: with a width of 200 and 50 of 100 experience, k is 0.5
  // and x is -100. Experience past the threshold is clamped, leaving x at 0.
  bar->anchoredPosition.x = -width + k * width;
}

}  // namespace bf
