// A prop that blows up when shot enough (barrels, gas tanks): hits from any device go to the
// prop's owner, which counts the hit points and, at zero, tells every device to explode it.
// The blast is a big explosion effect; the prop is removed for everyone two seconds later.
#pragma once

#include "platform/core/component.h"
#include "weapons/damage_interfaces.h"

namespace bf {

class NetworkView;
struct NetMessageInfo;

class ExplodableObject : public Component, public IDestroyable {
 public:
  static constexpr float REMOVE_DELAY = 2;
  static constexpr float BLAST_NEWS_RADIUS = 6;  // how far the blast shakes the camera

  float _hp = 40;
  float hp() const { return _hp; }
  bool exploded() const { return exploded_; }

  void Awake() override;
  void ApplyDamage(float val, int fromWhom) override;
  void ApplyHeal(float val) override { _hp += val; }
  void Explode();
  void Destroy();

 private:
  void DamageHere(float val);
  bool FromOwner(const NetMessageInfo& info) const;
  NetworkView* view_ = nullptr;
  bool exploded_ = false;
};

}  // namespace bf
