// Hit-scan projectile with a travel delay: one line cast at firing time finds the target, and
// the hit lands when the tracer would have got there. Recycled before that, it drops the hit.
#pragma once

#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "weapons/base_bullet_script.h"

namespace bf {

class Component;
class TrailRenderer;
class IDamageReciver;

class GunBullet : public BaseBulletScript {
 public:
  static constexpr float RAY_DISTANCE = 250;

  Ref<TrailRenderer> tr;
  bool makesHole = true;
  bool showHole = false, showBloodFX = false;
  float recycleDelay = -1;

  IDamageReciver* targetDamageReciver() const;

  void OnSpawn() override;
  void Update() override;
  void SetDamage(float val) override;
  void RaycastForTarget() override;
  void OnRecycle() override;
  virtual void ShowBulletBoom(const RaycastHit& hitInfo, bool showHole, bool showBlood);
  using BaseBulletScript::ShowBulletBoom;

  // Stuck in its target after the impact (it no longer moves or ages).
  bool stuck() const { return stuck_; }

 private:
  struct Hit {
    Vector3 point, normal;
    Ref<Collider> collider;
  };
  Sequence Impact(Hit hit, float delay);
  RaycastHit HitInfo(const Hit& hit) const;

  Ref<Component> target_;
  SequenceHandle impact_;
  bool stuck_ = false;
};

}  // namespace bf
