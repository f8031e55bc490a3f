// What the shop applied is what the match spawns: the skin, the hat and the skin's weapon that
// one player bought and chose are what every device shows of that player's character.
#include "character/player_clothing_manager.h"
#include "data/local_store.h"
#include "data/shop_item.h"
#include "match/match_scene.h"
#include "platform/core/scene_manager.h"
#include "ui/flow_fixture.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"

namespace bf::test {
namespace {

constexpr const char* SKIN = "rooster_gold";
constexpr const char* HAT = "hat_tophat";
constexpr const char* GUN = "shotgun";

class OutfitTest : public FlowTest {
 protected:
  OutfitTest() {
    // Other tests of this process may have put stand-ins in place of the map scenes.
    for (const auto& [map, name] : EnumNames<MapID>::values) {
      std::string scene(name);
      SceneManager::Register(scene, [scene] { BuildMatchScene(scene); });
    }
  }
};

TEST_F(OutfitTest, TheAppliedSkinHatAndWeaponArePresentAtSpawnOnEveryDevice) {
  Device& buyer = Player("Rudy", GameMode::PvP);
  Device& other = Player("Boss", GameMode::PvP);
  sim.On(buyer, [] {
    // As the shop leaves them after buying and applying the three.
    for (const char* id : {SKIN, HAT, GUN}) PlayerPrefs::SetInt(std::string(id) + "_", 1);
    StorageController::SetSelectedPlayer(SKIN);
    StorageController::SetSelectedHat(HAT);
    StorageController::SetPlayerSelectedGun(SKIN, GUN);
  });
  ASSERT_TRUE(Enter(buyer, true));
  ASSERT_TRUE(Enter(other, false));
  ASSERT_TRUE(AllSeeAll({&buyer, &other}));
  sim.Run(FPS);
  for (Device* viewer : {&buyer, &other}) {
    SCOPED_TRACE(viewer == &buyer ? "the buyer's device" : "the other device");
    CharacterMotor* c = CharacterOf(*viewer, buyer);
    ASSERT_NE(c, nullptr);
    sim.On(*viewer, [&] {
      ShopItem* skin = c->GetComponent<ShopItem>();
      ASSERT_NE(skin, nullptr);
      EXPECT_EQ(skin->id, SKIN);
      auto* weapons = c->GetComponent<PlayerWeaponManager>();
      ASSERT_TRUE(weapons && weapons->CurrentWeapon);
      EXPECT_EQ(weapons->CurrentWeapon->gunId(), GUN);
      if (viewer == &other) {  // the owner's own head is not drawn; clones wear the hat
        auto* clothes = c->GetComponent<PlayerClothingManager>();
        ASSERT_TRUE(clothes && clothes->lastHat);
        EXPECT_EQ(clothes->lastHat->id, HAT);
      }
    });
  }
}

}  // namespace
}  // namespace bf::test
