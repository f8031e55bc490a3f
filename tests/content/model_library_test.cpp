/*
 * Builds models into fresh root objects and inspects the object tree that results: part counts,
 * named slots and pivots, tags and parent links. One test parses the catalog and builds its items
 * by id through ItemModels; the others go straight to ModelLibrary with a family and a model name.
 * All of them need the fixture's device to be in scope before objects are created. GoogleTest
 * makes a new fixture for each test, so each works with its own device.
 */
#include <gtest/gtest.h>

#include "content/character_model.h"
#include "content/item_models.h"
#include "content/model_kit.h"
#include "content/model_library.h"
#include "content/vehicle_model.h"
#include "content/weapon_model.h"
#include "content_test_util.h"
#include "platform/core/device.h"

namespace bf::content {
namespace {

class ModelTest : public ::testing::Test {
 protected:
  GameObject* Fresh(const std::string& name = "Root") { return GameObject::Create(name); }
  Device device;
  // Must be declared after device: members are built in order and destroyed in reverse, so the
  // scope ends before the device it refers to.
  Device::Scope scope{device};
};

TEST_F(ModelTest, EveryCatalogItemHasAModel) {
  ProblemList problems("catalog.json");
  auto models = ItemModels::Parse(test::ReadText(test::Assets() + "/catalog.json"), problems);
  std::string report;
  for (const auto& p : problems.items()) report += p.ToString() + "\n";
  // Fatal, because the lines below dereference models. The collected problems are printed to show
  // why parsing failed.
  ASSERT_TRUE(models) << report;
  EXPECT_GT(models->items().size(), 100u);
  for (const auto& [id, item] : models->items()) {
    GameObject* root = Fresh(id);
    ASSERT_TRUE(models->Build(*root, id)) << id;
    // Items with these two models may have no visible parts, so for them only a successful Build
    // is required.
    if (item.model != "bare" && item.model != "wheelhidden") {
      EXPECT_GT(CountParts(*root), 0) << id;
    }
  }
}

TEST_F(ModelTest, CatalogModelNamesAreLookedUpWithinTheirFamily) {
  EXPECT_TRUE(ModelLibrary::Exists(ModelFamily::Beak, "golden"));
  EXPECT_TRUE(ModelLibrary::Exists(ModelFamily::Shoes, "golden"));
  // A model name counts only together with its family: "golden" exists for beaks and shoes but not
  // for weapons.
  EXPECT_FALSE(ModelLibrary::Exists(ModelFamily::Weapon, "golden"));
  EXPECT_FALSE(ModelLibrary::Build(*Fresh(), ModelFamily::Hat, "spaceship", {}));
}

TEST_F(ModelTest, CharacterBodyHasItsSlotsAndPivots) {
  GameObject* root = Fresh();
  ASSERT_TRUE(ModelLibrary::Build(*root, ModelFamily::Character, "rooster_king", {}));
  namespace cp = character_parts;
  for (const char* part : {cp::TOP_BODY, cp::HEAD, cp::HATS, cp::EYES, cp::BEAKS, cp::SHOES, cp::GUNS,
                           cp::HUD_PIVOT, cp::GRENADE_PIVOT})
    EXPECT_NE(FindDeep(*root, part), nullptr) << part;
  // Slots start empty so the clothing manager decides what is worn.
  EXPECT_EQ(FindDeep(*root, cp::HATS)->transform()->childCount(), 0);
  // The head sits on the upper body so the aim pitch moves it.
  EXPECT_TRUE(FindDeep(*root, cp::HEAD)->transform()->IsChildOf(FindDeep(*root, cp::TOP_BODY)->transform()));
}

TEST_F(ModelTest, WeaponsHaveMuzzlesAheadOfTheHandAndACameraAnchor) {
  struct Case {
    const char* model;
    int muzzles;
  };
  for (Case c : {Case{"pistol", 1}, Case{"shotgun", 2}, Case{"machine_gun", 3},
                 Case{"one_rocket_launcher", 1}, Case{"bow", 1}, Case{"sword", 1}}) {
    GameObject* root = Fresh(c.model);
    ASSERT_TRUE(ModelLibrary::Build(*root, ModelFamily::Weapon, c.model, {}));
    int muzzles = 0;
    // Only direct children count as muzzles. rfind at position 0 is a prefix test, so names that
    // add a suffix to BULLET_PIVOT count too.
    for (Transform* t : root->transform()->children())
      if (t->gameObject()->name().rfind(weapon_parts::BULLET_PIVOT, 0) == 0) {
        ++muzzles;
        EXPECT_GT(t->localPosition().z, 0.1f) << c.model;
      }
    EXPECT_EQ(muzzles, c.muzzles) << c.model;
    EXPECT_NE(root->transform()->Find(weapon_parts::FPS_CAMERA_PIVOT), nullptr) << c.model;
  }
}

TEST_F(ModelTest, VehiclesHaveSeatsWheelsCamerasAndTheirSensor) {
  struct Case {
    const char* model;
    const char* sensorTag;
    int wheels;
  };
  for (Case c : {Case{"jeep", "CarSensTrigger", 4}, Case{"sportbike", "MotoSensTrigger", 2},
                 Case{"heli_gunship", "HeliSensTrigger", 0}, Case{"plane_jet", "PlaneSensTrigger", 3},
                 Case{"horse", "HorseSensTrigger", 0}}) {
    GameObject* root = Fresh(c.model);
    ASSERT_TRUE(ModelLibrary::Build(*root, ModelFamily::Vehicle, c.model, {}));
    namespace vp = vehicle_parts;
    EXPECT_NE(root->transform()->Find(vp::SEAT), nullptr) << c.model;
    EXPECT_NE(root->transform()->Find(vp::CAMERA), nullptr) << c.model;
    EXPECT_NE(root->transform()->Find(vp::HUD_PIVOT), nullptr) << c.model;
    Transform* sensor = root->transform()->Find(vp::SENSOR);
    ASSERT_NE(sensor, nullptr) << c.model;
    EXPECT_EQ(sensor->gameObject()->tag(), c.sensorTag);
    // Front and back groups are added up, and a missing group counts as zero, which is how the
    // helicopter and the horse reach 0.
    int wheels = 0;
    for (const char* group : {vp::FRONT_WHEELS, vp::BACK_WHEELS})
      if (Transform* g = root->transform()->Find(group)) {
        wheels += g->childCount();
        for (Transform* mount : g->children()) EXPECT_NE(FindDeep(*mount->gameObject(), "rim"), nullptr);
      }
    EXPECT_EQ(wheels, c.wheels) << c.model;
  }
}

}  // namespace
}  // namespace bf::content
