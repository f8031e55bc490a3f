// How our weapon sits in the first-person view: the hands that hold it (in our character's own
// colours), a kick back and up at every shot, and a little sway as we walk and turn. Lives on
// the main camera beside the first-person camera; any other view puts the weapon back as it
// was and hides the hands.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class BaseWeaponScript;
class FPSCamera;
class GameObject;

class FirstPersonWeaponView : public Component {
 public:
  static constexpr float KICK_BACK = 0.07f;  // metres at a full kick
  static constexpr float KICK_UP_DEGREES = 7.0f;
  static constexpr float KICK_RECOVERY = 14.0f;  // per second
  static constexpr float SWAY = 0.012f;          // metres of walking sway
  static constexpr float TURN_LAG = 0.0012f;     // metres per degree turned in a frame

  // The weapon the view holds now, null when none (tests).
  BaseWeaponScript* heldWeapon() const { return weapon_.get(); }
  float kick() const { return kick_; }

  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Take(BaseWeaponScript* weapon);
  void Release();
  void Move(float dt);
  void PaintHands(GameObject& hands);

  Ref<BaseWeaponScript> weapon_;
  Ref<GameObject> model_, hands_;
  Vector3 restPosition_;
  Quaternion restRotation_;
  int shotsSeen_ = 0;
  float kick_ = 0.0f;
  float bobPhase_ = 0.0f;
  float lastYaw_ = 0.0f;
  Vector3 lastPlayerPosition_;
};

}  // namespace bf
