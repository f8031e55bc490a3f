// The mounted guns on one device: the catalog's armed vehicles carry a turret and the others
// none; the driver's trigger fires at the gun's own rate while it is held, the minigun's barrels
// spin only then, the shots are credited to the driver, an empty magazine pauses and refills,
// and a driver who gets out leaves the gun silent.
#include <gtest/gtest.h>

#include <cmath>

#include "character/character_motor.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "vehicles/gun_firing_cycle.h"
#include "vehicles/spinners.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_templates.h"
#include "weapons/i_shootable.h"
#include "weapons/missile_turret_gun.h"

namespace bf::test {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class MountedGunTest : public ::testing::Test {
 protected:
  MountedGunTest() {
    RegisterVehicleTemplates();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vector3{1000, 1, 1000});
  }
  Vehicle* Spawn(const char* templateName) {
    GameObject* go = ObjectTemplates::Instantiate(templateName, {0, 0.2f, 0}, Quaternion::identity());
    if (!go) return nullptr;
    go->GetComponent<NetworkView>()->SetSceneViewID(300);
    return go->GetComponent<Vehicle>();
  }
  CharacterMotor* Seat(Vehicle& v) {
    GameObject* rider = GameObject::Create("Rider");
    rider->AddComponent<NetworkView>()->SetSceneViewID(900);
    auto* motor = rider->AddComponent<CharacterMotor>();
    v.myDriver.Reset(motor);
    v.isBusyByPlayer = true;
    return motor;
  }
  static MissileTurretGun* GunOf(Vehicle& v) {
    return dynamic_cast<MissileTurretGun*>(v.gunController.get());
  }
  static IShootable& Trigger(Vehicle& v) { return *dynamic_cast<IShootable*>(&v); }
  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(std::lround(s / FRAME)); i < n; ++i) device.Tick(FRAME);
  }
  Device device;
  Device::Scope scope{device};
};

TEST_F(MountedGunTest, ArmedCatalogVehiclesCarryTheirGunAndTheOthersNone) {
  struct Case {
    const char* templateName;
    const char* gunId;  // empty: unarmed
    int muzzles;
  };
  for (const Case& c : {Case{"CarAPC", "car_turret", 1}, Case{"HeliGunship", "heli_minigun", 1},
                        Case{"PlaneJet", "plane_cannon", 2}, Case{"CarJeep", "", 0}, Case{"HeliMini", "", 0},
                        Case{"PlaneProp", "", 0}}) {
    SCOPED_TRACE(c.templateName);
    Vehicle* v = Spawn(c.templateName);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Shootable(), *c.gunId != 0);
    MissileTurretGun* gun = GunOf(*v);
    if (!*c.gunId) {
      EXPECT_EQ(gun, nullptr);
      continue;
    }
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->gunInfo()->gunId, c.gunId);  // its own record, whatever the shop holds
    EXPECT_EQ(static_cast<int>(gun->bulletPivots.size()), c.muzzles);
    EXPECT_GT(gun->damage(), 0);
  }
}

TEST_F(MountedGunTest, TriggerFiresAtTheGunsRateSpinsTheBarrelsAndCreditsTheDriver) {
  Vehicle* heli = Spawn("HeliGunship");
  ASSERT_NE(heli, nullptr);
  MissileTurretGun* gun = GunOf(*heli);
  ASSERT_NE(gun, nullptr);
  auto* spinner = heli->gameObject()->GetComponentInChildren<GunsSpining>(true);
  ASSERT_NE(spinner, nullptr);
  CharacterMotor* driver = Seat(*heli);
  Seconds(0.5f);
  EXPECT_EQ(gun->shootedBulletsCount, 0);  // nothing without the trigger
  EXPECT_FALSE(spinner->enabled());

  Quaternion still = spinner->transform()->localRotation();
  Trigger(*heli).StartShoot(0);
  Seconds(1.0f);
  float rate = gun->gunInfo()->firerate();
  EXPECT_NEAR(gun->shootedBulletsCount, rate, 2.0f);
  EXPECT_EQ(gun->ammo(), gun->MAX_AMMO - gun->shootedBulletsCount);
  EXPECT_TRUE(spinner->enabled());
  EXPECT_GT(Quaternion::Angle(still, spinner->transform()->localRotation()), 1.0f);
  EXPECT_EQ(gun->parentNetworkView.get(), driver->GetComponent<NetworkView>());

  Trigger(*heli).StopShooting();
  int fired = gun->shootedBulletsCount;
  Seconds(0.5f);
  EXPECT_EQ(gun->shootedBulletsCount, fired);
  EXPECT_FALSE(spinner->enabled());

  // The driver gets out with the trigger held: the gun stops, and nobody is credited.
  Trigger(*heli).StartShoot(0);
  Seconds(0.2f);
  heli->isBusyByPlayer = false;
  heli->myDriver.Reset(nullptr);
  Seconds(0.1f);
  fired = gun->shootedBulletsCount;
  Seconds(0.5f);
  EXPECT_EQ(gun->shootedBulletsCount, fired);
  EXPECT_EQ(gun->parentNetworkView.get(), heli->GetComponent<NetworkView>());
}

TEST_F(MountedGunTest, EmptyMagazinePausesThenRefillsAndAnUnarmedVehicleSendsNothing) {
  Vehicle* apc = Spawn("CarAPC");
  ASSERT_NE(apc, nullptr);
  MissileTurretGun* gun = GunOf(*apc);
  ASSERT_NE(gun, nullptr);
  Seat(*apc);
  gun->SetAmmo(3);
  Trigger(*apc).StartShoot(0);
  Seconds(1.0f);
  EXPECT_EQ(gun->shootedBulletsCount, 3);
  EXPECT_EQ(gun->ammo(), 0);
  Seconds(GunFiringCycle::RELOAD_TIME);
  EXPECT_GT(gun->shootedBulletsCount, 3);  // refilled, and the trigger is still held
  EXPECT_GT(gun->ammo(), 0);

  Vehicle* jeep = Spawn("CarJeep");
  ASSERT_NE(jeep, nullptr);
  Seat(*jeep);
  Trigger(*jeep).StartShoot(0);  // no gun: nothing to fire, nothing sent
  Seconds(0.2f);
  EXPECT_FALSE(jeep->Shootable());
}

}  // namespace
}  // namespace bf::test
