// The player's own health line on the match screen: a fill over a dark background, as wide as
// the hit points are of the maximum, with the number beside it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class HipPointsWidget;
class RectTransform;
class Text;

struct HipPointsWidgetStatics {
  HipPointsWidget* instance = nullptr;
};

class HipPointsWidget : public Component {
 public:
  static HipPointsWidget* instance();

  Ref<RectTransform> darkBack;
  Ref<RectTransform> line;
  Ref<Text> hpLabel;  // optional: the hit points as a number
  float inversMaxHp = -1.0f;

  void UpdateHP(float value);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Sequence DrawWhenReady();
};

}  // namespace bf
