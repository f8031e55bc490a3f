/*
 * Builds scenes from loaded map documents and checks the objects that result: named point
 * containers, solid ground, climbing triggers and placed objects. Some tests call BuildMapScene
 * directly, while others go through the registered scenes, as LoadNow does by map id. Everything
 * is built in the fixture's device, and tests look it up there by name. The last test switches the
 * assets folder and the map cache, so it has to put both back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/content_paths.h"
#include "content/content_scenes.h"
#include "content/map_loader.h"
#include "content/map_scene.h"
#include "content/model_kit.h"
#include "content_test_util.h"
#include "platform/core/device.h"
#include "platform/core/templates.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"

namespace bf::content {
namespace {

using test::Assets;

// Records a failure and returns an empty document when loading fails, because a function with a
// return value cannot use ASSERT.
MapDocument LoadMap(const std::string& id) {
  ProblemList problems;
  auto doc = MapLoader::LoadFile(Assets() + "/maps/" + id + ".json", problems);
  EXPECT_TRUE(doc) << id;
  return doc.value_or(MapDocument{});
}

class MapSceneTest : public ::testing::Test {
 protected:
  Device device;
  // Declared after the device so that it is destroyed first; the scope refers to a device that
  // must still exist.
  Device::Scope scope{device};
};

TEST_F(MapSceneTest, ContainersHoldThePointsUnderTheirRegistryNames) {
  MapDocument doc = LoadMap("Base01Full");
  GameObject* root = BuildMapScene(doc, MapObjectTable::Default());
  ASSERT_EQ(root->name(), "Base01Full");
  ASSERT_NE(root->GetComponent<MapInfo>(), nullptr);
  EXPECT_EQ(root->GetComponent<MapInfo>()->arena().maxInvObjectsCount, doc.arena.maxInvObjectsCount);
  // Goes through all point sets, so the map used here must have points in each. Yard would not do,
  // as the next test shows.
  for (int s = 0; s < POINT_SET_COUNT; ++s) {
    auto set = static_cast<PointSet>(s);
    Transform* container = root->transform()->Find(PointSetContainerName(set));
    ASSERT_NE(container, nullptr) << PointSetContainerName(set);
    ASSERT_EQ(container->childCount(), static_cast<int>(doc.Points(set).size()));
    Vector3 first = container->GetChild(0)->position();
    EXPECT_LT(Vector3::Distance(first, doc.Points(set)[0].position), 1e-4f);
  }
  Transform* hidden = root->transform()->Find(HIDDEN_POINT_NAME);
  ASSERT_NE(hidden, nullptr);
  // The hidden point is compared exactly, unlike the container points, which are allowed a small
  // distance.
  EXPECT_EQ(hidden->position(), doc.hiddenPoint->position);
}

TEST_F(MapSceneTest, OptionalContainersAreAbsentWhenAMapHasNoSuchPoints) {
  GameObject* root = BuildMapScene(LoadMap("Yard"), MapObjectTable::Default());
  EXPECT_EQ(root->transform()->Find("BattleRoyaleTeamALobbyPointsContainer"), nullptr);
  EXPECT_NE(root->transform()->Find("ZombieRespawnPointsContainer"), nullptr);
}

// The static mesh must stop what stands on it: rays from above land on the floor at every
// spawn point, and climbing volumes are tagged triggers.
TEST_F(MapSceneTest, StaticGeometryIsSolidUnderEverySpawnPoint) {
  for (const char* id : {"SkyWars", "MilitaryBridge", "TamroHouse"}) {
    MapDocument doc = LoadMap(id);
    GameObject* root = BuildMapScene(doc, MapObjectTable::Default());
    // Lets the new scene go through a frame before rays are cast at it.
    device.Tick();
    for (PointSet set : {PointSet::General, PointSet::TeamA, PointSet::TeamB}) {
      for (const auto& p : doc.Points(set)) {
        RaycastHit hit;
        // The ray starts 0.3 above the point so that it does not begin inside the floor. Triggers
        // are ignored, otherwise a climbing volume could pass for ground.
        ASSERT_TRUE(Physics::Raycast(p.position + Vector3(0, 0.3f, 0), Vector3::down(), hit, 3.0f,
                                     Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
            << id << " " << PointSetKey(set) << " at " << p.position.x << "," << p.position.z;
      }
    }
    int climbs = 0;
    for (Transform* t : root->transform()->Find(map_parts::TRIGGERS)->children()) {
      // The same parent also holds triggers with other tags, which are not checked here.
      if (!t->gameObject()->CompareTag("Climb")) continue;
      ++climbs;
      auto* box = t->gameObject()->GetComponent<BoxCollider>();
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->isTrigger());
    }
    EXPECT_GE(climbs, 1) << id;
    // The map goes at once, before the next is built; its ground could otherwise catch rays meant
    // for the next map and hide a gap there.
    device.world().DestroyImmediate(root);
  }
}

TEST_F(MapSceneTest, PlacedObjectsUseRegisteredTemplatesOrStandIns) {
  struct Marker : Component {};
  ObjectTemplates::Register("LootBox", [](GameObject& go) { go.AddComponent<Marker>(); });
  MapDocument doc = LoadMap("Selo");
  GameObject* root = BuildMapScene(doc, MapObjectTable::Default());
  Transform* objects = root->transform()->Find(map_parts::OBJECTS);
  // One child for each object in the document, so none may be dropped for lack of a registered
  // template.
  ASSERT_EQ(objects->childCount(), static_cast<int>(doc.objects.size()));
  int loot = 0, flags = 0;
  for (Transform* t : objects->children()) {
    GameObject* go = t->gameObject();
    if (go->GetComponent<Marker>()) ++loot;
    if (go->name() == "Flag") {
      ++flags;
      EXPECT_GT(CountParts(*go), 0);  // stand-in model
    }
    if (go->name() == "FlagPoint") {
      EXPECT_EQ(go->tag(), "FlagPoint");
    }
  }
  EXPECT_EQ(loot, doc.CountObjects("LootBox"));
  EXPECT_EQ(flags, 2);
}

TEST_F(MapSceneTest, MapScenesAreRegisteredUnderTheirIds) {
  RegisterMapScenes();
  for (const char* id : names::MAP_IDS) {
    // Loading by id must leave a root object with the same name, which the lookup below depends
    // on.
    ASSERT_TRUE(device.scenes().LoadNow(id)) << id;
    GameObject* root = device.world().Find(id);
    ASSERT_NE(root, nullptr) << id;
    EXPECT_NE(root->transform()->Find("RespawnPointsContainer"), nullptr);
  }
}

TEST_F(MapSceneTest, ViewersPlaceTheCameraAndTheItem) {
  ASSERT_TRUE(SetUpMapView("Cyberpunk"));
  GameObject* cam = ViewCamera();
  EXPECT_EQ(cam->transform()->position(), MapDocumentFor("Cyberpunk")->view.position);
  // Unknown ids, for maps here and for items below, are answered with false.
  EXPECT_FALSE(SetUpMapView("Atlantis"));
  ASSERT_TRUE(SetUpItemView("rooster_ninja"));
  GameObject* item = device.world().Find("rooster_ninja");
  ASSERT_NE(item, nullptr);
  EXPECT_GT(CountParts(*item), 10);
  EXPECT_FALSE(SetUpItemView("no_such_item"));
}

TEST_F(MapSceneTest, ARefusedMapStillGivesSomewhereToStand) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "bf_content_broken_assets";
  fs::create_directories(dir / "maps");
  // The templates are copied whole so that the map is the only broken document. Overwriting lets
  // the test run again over files left by an interrupted run.
  fs::copy(Assets() + "/templates", dir / "templates",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // The text ends inside the geometry array. The stream is a temporary, so the file is flushed and
  // closed at the end of this statement, before anything loads it.
  std::ofstream(dir / "maps" / "Yard.json") << "{\"format\": 1, \"mapID\": \"Yard\", \"geometry\": [";
  SetAssetsDir(dir.string());
  // A Yard read earlier could otherwise be served from the cache and the broken file would never
  // be opened.
  ClearMapCache();
  RegisterMapScenes();
  ASSERT_TRUE(device.scenes().LoadNow("Yard"));
  GameObject* root = device.world().Find("Yard");
  ASSERT_NE(root, nullptr);
  // The replacement scene has a single respawn point, where the real map has at least ten general
  // ones.
  EXPECT_EQ(root->transform()->Find("RespawnPointsContainer")->childCount(), 1);
  EXPECT_NE(root->transform()->Find(HIDDEN_POINT_NAME), nullptr);
  SetAssetsDir("");
  // Cleared again so that later tests do not get the result of the broken Yard.
  ClearMapCache();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bf::content
