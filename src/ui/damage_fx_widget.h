// Where the hits on the player's character came from: a short-lived marker around the middle
// of the screen points toward each attacker (at most five at once) and turns as the character
// does; a hit from nobody that can be located flashes the screen's edges instead.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class CharacterMotor;
class GameObject;
class Image;

class DamageFXWidget : public Component {
 public:
  static constexpr const char* FX_TEMPLATE = "DamageFX";
  static constexpr const char* FX_IMAGE = "Arrow";
  static constexpr int MAX_INDICATORS = 5;
  static constexpr float FADE_TIME = 2.0f;
  static constexpr float FLASH_TIME = 0.3f;
  static constexpr float RADIUS = 318.0f;  // the arc runs near the top and bottom of the screen
  static constexpr int ARC_PIECES = 9;     // short segments along the circle
  static constexpr float ARC_DEGREES = 34.0f;

  struct Indicator {
    Ref<GameObject> go;
    Vector3 direction;  // from the character toward the attacker, flat, in the world
  };

  std::string fxTemplate = FX_TEMPLATE;
  std::vector<Indicator> FXList;
  Ref<CharacterMotor> ourPlayer;
  Ref<Image> rangeDmgFXImg;
  Vector3 d;

  void PlayerDamaged(CharacterMotor* sender, int fromWhom);

  void Start() override;
  void LateUpdate() override;

  static void RegisterTemplate();

 private:
  void Watch(CharacterMotor* player);
  void FlashEdges();
  void AddIndicator(Vector3 direction);
  void RemoveIndicator(GameObject* go);
};

}  // namespace bf
