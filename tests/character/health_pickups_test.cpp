// Pickups touched by a character: the owner's device takes or refuses them, the other devices
// only remove their copy. And the health heart growing in.
#include <gtest/gtest.h>

#include "character/life_heart.h"
#include "character/net_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "weapons/player_weapon_manager.h"

namespace bf::test {
namespace {

// Puts one pickup per device on the same character and reports which copies survive. The result
// follows the order of the device list, so a test that names the owner first reads the owner's
// answer first.
class PickupTest : public NetCharacterTest {
 public:
  // The same pickup on every device, around `owner`'s character; whether each copy is still there.
  std::vector<bool> Touch(std::vector<Device*> devices, Device& owner, const std::string& tag) {
    // A Ref turns false once its object is destroyed, so the copies can be asked about after the
    // frames have run.
    std::vector<Ref<GameObject>> copies;
    for (Device* d : devices)
      sim.On(*d, [&] {
        GameObject* go = GameObject::Create("Pickup_" + tag);
        go->SetTag(tag);
        // Uses the device's own copy of the owner's character, one unit above its position, so the
        // trigger overlaps the body from the start.
        go->transform()->SetPosition(CharacterOf(*d, owner)->transform()->position() + Vector3{0, 1, 0});
        go->AddComponent<BoxCollider>(Vector3{1, 1, 1})->SetIsTrigger(true);
        copies.emplace_back(go);
      });
    sim.Run(10);
    std::vector<bool> left;
    for (auto& c : copies) left.push_back(static_cast<bool>(c));
    return left;
  }
};

TEST_F(PickupTest, OwnerRefusesWhatItCannotUseWhileTheOthersRemoveTheirCopy) {
  Device& a = Player("alpha", GameMode::PvP);
  Device& b = Player("bravo", GameMode::PvP);
  ASSERT_TRUE(Match({&a, &b}));
  CharacterMotor* owner = Ours(b);
  PlayerWeaponManager* set = owner->gameObject()->GetComponent<PlayerWeaponManager>();
  ASSERT_NE(set, nullptr);
  float full = owner->HP();

  struct Case {
    std::string tag;
    bool ownerKeepsIt;
  } cases[] = {
      {"Life", true},          // full health
      {"Grenade", true},       // at the limit
      {"SmokeGrenade", false}  // none carried
  };
  for (const Case& c : cases)
    EXPECT_EQ(Touch({&b, &a}, b, c.tag), (std::vector<bool>{c.ownerKeepsIt, false})) << c.tag;
  EXPECT_EQ(set->grenadesCount, set->MAX_GRENADES);
  // The smoke grenade was the one pickup taken, which raises the count from none to one.
  EXPECT_EQ(set->smokeGrenadesCount, 1);

  Hit(a, b, 30);
  sim.Run(20);
  EXPECT_EQ(Touch({&b, &a}, b, "Life"), (std::vector<bool>{false, false}));
  sim.Run(20);
  // The hit takes 30 and the heart gives back 20, which leaves 10 missing; the frames before this
  // let the other device learn the new value.
  EXPECT_FLOAT_EQ(owner->HP(), full - 10);
  EXPECT_FLOAT_EQ(CharacterOf(a, b)->HP(), full - 10);
}

TEST(LifeHeartTest, GrowsFromNothingToItsSizeInTwoSeconds) {
  Device device{DeviceOptions{.name = "heart", .fixedFrameTime = 1.0f / 60.0f}};
  Device::Scope scope{device};
  GameObject* heart = GameObject::Create("Heart");
  // The size set before the component is added is the one the heart grows to.
  heart->transform()->SetLocalScale({2, 2, 2});
  heart->AddComponent<LifeHeart>();
  device.Tick();
  EXPECT_LT(heart->transform()->localScale().x, 0.1f);
  device.RunSeconds(1.0f);
  // Halfway through the two seconds the scale is half of 2, so growth is even.
  EXPECT_NEAR(heart->transform()->localScale().x, 1.0f, 0.05f);
  device.RunSeconds(1.5f);
  // Past the two seconds the scale must be exactly the original, with no overshoot.
  EXPECT_EQ(heart->transform()->localScale(), (Vector3{2, 2, 2}));
}

}  // namespace
}  // namespace bf::test
