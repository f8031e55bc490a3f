// The bow: a melee-class weapon whose firing animation nocks an arrow (ShowArrow), looses it
// at the shot event and hides the nocked model (HideArrow). The arrow leaves through the
// holder's synchronised shot, so it flies the same way on every device, and the owner's copy
// carries the bow's damage to what it meets. BowLine keeps the string on the arrow.
#pragma once

#include "platform/core/object.h"
#include "weapons/base_melee_weapon.h"

namespace bf {

class Transform;

class Bow : public BaseMeleeWeapon {
 public:
  Ref<GameObject> arrow;
  Ref<GameObject> arrowLines;

  void OnEnable() override;
  void ShowArrow();
  void HideArrow();
  void PushBullet() override;
  void ShootFromRPC(Vector3 pos, Vector3 rot, float timeSince) override;
  // The arrow is the bow's hit; the melee event of its animation strikes nothing more.
  void ApplyDamege() override {}
};

class BowLine : public Component {
 public:
  Ref<GameObject> lookPoint;  // the point the string follows

  void LateUpdate() override;
};

}  // namespace bf
