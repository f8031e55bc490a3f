/*
 * Mounts a vehicle's gun and paces its shots by comparing a next-shot time with the clock.
 * MountGun links turret, cycle and optional spinner; from then on Update drops the trigger if the
 * driver is gone, sets the spinner, picks the network view to credit and only then fires, so a
 * shot goes out under the current driver's view. Shots and refills happen only where the gun's
 * owner is local.
 */
#include "vehicles/gun_firing_cycle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "character/character_motor.h"
#include "content/vehicle_model.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/net/network_view.h"
#include "vehicles/spinners.h"
#include "vehicles/vehicle.h"
#include "weapons/missile_turret_gun.h"

namespace bf {

namespace {

namespace vp = content::vehicle_parts;

constexpr int MAGAZINE = 100;

// The model's muzzle points: "BulletPivot", or "BulletPivot0", "BulletPivot1" ... in order.
std::vector<Ref<GameObject>> MuzzlesOf(GameObject& go) {
  // The unnumbered point comes first, and counting stops at the first gap: with 0 and 2 present, 2
  // is not used.
  std::vector<Ref<GameObject>> out;
  if (Transform* one = go.transform()->Find(vp::BULLET_PIVOT)) out.emplace_back(one->gameObject());
  for (int i = 0;; ++i) {
    Transform* t = go.transform()->Find(vp::BULLET_PIVOT + std::to_string(i));
    if (!t) break;
    out.emplace_back(t->gameObject());
  }
  return out;
}

}  // namespace

void GunFiringCycle::SetFiring(bool on) {
  // Only a fresh press restarts the clock, so the first shot is due at once and repeated calls
  // while held keep the rhythm.
  if (on && !firing_) nextShot_ = Time::time();
  firing_ = on;
}

float GunFiringCycle::ShotInterval() const {
  MissileTurretGun* g = gun.get();
  float rate = g && g->gunInfo() ? g->gunInfo()->firerate() : 0.0f;
  // A missing gun, a missing record or a rate of zero or less takes the default: 5 shots per
  // second, 0.2 s apart.
  return 1.0f / (rate > 0 ? rate : DEFAULT_FIRERATE);
}

void GunFiringCycle::Update() {
  Vehicle* v = vehicle.get();
  if (firing_ && (!v || !v->isBusyByPlayer || !v->Alive())) firing_ = false;
  if (GunsSpining* s = spinner.get()) s->SetEnabled(firing_);
  CreditDriver();
  FireDue();
}

// The driver's shots count as the driver's: frags, team rules and experience see a character.
void GunFiringCycle::CreditDriver() {
  MissileTurretGun* g = gun.get();
  Vehicle* v = vehicle.get();
  if (!g || !v) return;
  CharacterMotor* driver = v->isBusyByPlayer ? v->myDriver.get() : nullptr;
  NetworkView* by = driver ? driver->GetComponent<NetworkView>() : nullptr;
  // With an empty seat, or a driver without a view, the vehicle's own view is credited.
  g->parentNetworkView.Reset(by ? by : v->GetComponent<NetworkView>());
}

void GunFiringCycle::FireDue() {
  MissileTurretGun* g = gun.get();
  if (!g || !g->OwnerIsLocal()) return;
  float now = Time::time();
  // A negative time means no refill is pending. This comes before the trigger test, so a refill
  // completes even after the driver lets go.
  if (refillAt_ >= 0) {
    if (now < refillAt_) return;
    refillAt_ = -1;
    g->SetAmmo(g->MAX_AMMO);
  }
  if (!firing_) return;
  // A long frame fires what it owes, a few shots at most.
  for (int owed = 0; now >= nextShot_ && owed < 4; ++owed) {
    if (g->ammo() <= 0) {
      refillAt_ = now + RELOAD_TIME;
      return;
    }
    g->PushBulletEvent();
    // Stepping from the due time, not from now, keeps the rate: at 0.2 s intervals, due at 10.0
    // and now 10.5, shots for 10.0, 10.2 and 10.4 go out and 10.6 is next.
    nextShot_ += ShotInterval();
  }
  // Debt beyond one interval is dropped: due at 10.0 and now 12.0, four shots move it to 10.8,
  // then this lifts it to 11.8.
  nextShot_ = std::max(nextShot_, now - ShotInterval());
}

MissileTurretGun* MountGun(GameObject& go, Vehicle& v, const GunInfo& record, float dipDegrees, bool tank) {
  std::vector<Ref<GameObject>> muzzles = MuzzlesOf(go);
  if (muzzles.empty()) return nullptr;
  for (Ref<GameObject>& m : muzzles) {
    Transform* t = m->transform();
    // The pivot's local height is the drop: 1.5 units over 30 gives about 2.9 degrees.
    float dip = dipDegrees >= 0 ? dipDegrees : std::atan2(t->localPosition().y, GROUND_ZERO) * Mathf::Rad2Deg;
    t->SetLocalRotation(Quaternion::Euler(dip, 0, 0));
  }
  GameObject* holder = GameObject::Create("MountedGun", go.transform());
  MissileTurretGun* gun = tank ? holder->AddComponent<TankGun>() : holder->AddComponent<MissileTurretGun>();
  gun->gunInfoOverrided = record;
  gun->SetGunInfo(record);
  gun->bulletType = record.bulletType;
  gun->bulletPivots = std::move(muzzles);
  // Counted on the gun's own list, because the local one has been moved from.
  gun->shootType = gun->bulletPivots.size() > 1 ? ShootType::ByQueue : ShootType::SingleOne;
  gun->MAX_AMMO = MAGAZINE;
  gun->SetAmmo(MAGAZINE);
  gun->shootRPCDelegate.Reset(&v);
  gun->parentNetworkView.Reset(go.GetComponent<NetworkView>());
  auto* cycle = holder->AddComponent<GunFiringCycle>();
  cycle->gun.Reset(gun);
  cycle->vehicle.Reset(&v);
  if (Transform* barrels = go.transform()->Find(vp::GUN_BARRELS)) {
    auto* spin = barrels->gameObject()->AddComponent<GunsSpining>();
    spin->SetEnabled(false);
    cycle->spinner.Reset(spin);
  }
  v.gunController.Reset(gun);
  return gun;
}

}  // namespace bf
