// The floating tag over another character or an occupied vehicle: the name in its side's
// colour and, for characters, a health line that slides out of its frame as hit points go.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class CharacterMotor;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;

class PlayerUIHUD : public Component {
 public:
  static constexpr const char* TEMPLATE = "PlayerUIHUD";
  static constexpr const char* NAME = "Name";
  static constexpr const char* HP_FRAME = "HpFrame";
  static constexpr const char* HP_LINE = "HpLine";

  int id = 0;
  Ref<Text> playerName;
  Ref<Image> hpLine;
  Ref<CharacterMotor> player;
  Ref<RectTransform> rectTransform;
  Ref<GameObject> target;  // the followed pivot (its transform)

  // k = hit points / maximum; a full bar sits at 0, an empty one a width to the left.
  void UpdateHP_K(float k);
  float distance = 0.0f;  // from the camera, last placed
  // The name's and the health line's colours, and how strongly the tag shows (1: fully).
  void SetColor(Color name, Color healthLine);
  void SetFade(float alpha);
  void SetName(const std::string& name);
  void ShowHpLine(bool show);

  void Awake() override;

  // The tag's object template: a name over a health line, anchored at its bottom centre.
  static void RegisterTemplate();
};

}  // namespace bf
