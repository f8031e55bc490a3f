// The sandbox as a player meets it in the match window: the inventory spawns what is pressed,
// the placement buttons follow the hands, the pause window saves the world under the typed
// name, and a new room opened with the saved world has every object back in place. Pictures of
// the inventory, a built scene and the save panel when BF_FLOW_SHOTS names a folder.
#include <cstdlib>
#include <string>

#include "camera_input/game_input_controller.h"
#include "platform/render/render_system.h"
#include "platform/ui/input_field.h"
#include "sandbox/inventory_object.h"
#include "sandbox/inventory_templates.h"
#include "sandbox/player_inventary_manager.h"
#include "sandbox/sandbox_world.h"
#include "saves/game_saving_manager.h"
#include "ui/flow_fixture.h"
#include "ui/game_window_layout.h"

namespace bf::test {
namespace {

class SandboxFlowTest : public FlowTest {
 protected:
  bool Build(Device& d, const std::string& room) {
    RoomOptions o = Room(GameMode::Sandbox);
    o.customRoomProperties["map"] = NetValue(MapID::Yard);
    return InLobby(d) && sim.CreateRoom(d, room, o) && WaitInMatch(d) &&
           sim.RunUntil([&] { return Shown(d, "InventoryButton") && Shown(d, "GrabButton"); });
  }
  std::vector<InventoryItemData> World(Device& d) {
    return sim.On(d, [] { return SandboxWorld::Snapshot(); });
  }
  // Spawns an item through the panel and lets it go.
  void SpawnFromPanel(Device& d, const std::string& item) {
    Tap(d, "InventoryButton");
    sim.Run(3);
    ASSERT_TRUE(Shown(d, "InventoryWindow"));
    if (!Shown(d, "Item_" + item))
      for (const char* tab : {"Tab_Props", "Tab_Buildings", "Tab_Vehicles", "Tab_Pets"})
        if (!Shown(d, "Item_" + item)) {
          Tap(d, tab);
          sim.Run(2);
        }
    Tap(d, "Item_" + item);
    sim.Run(10);
    ASSERT_TRUE(Shown(d, "DropButton")) << item;
    Tap(d, "DropButton");
    sim.Run(70);  // the panel's lock lifts
  }
  // Our character turns to `yaw` degrees and walks `forward` metres, so the next spawn stands apart.
  void Step(Device& d, float yaw, float forward) {
    sim.On(d, [&] {
      Transform* t = Ours(d)->transform();
      t->SetRotation(Quaternion::Euler(0, yaw, 0));
      t->SetPosition(t->position() + t->forward() * forward);
    });
    sim.Run(5);
  }
};

TEST_F(SandboxFlowTest, InventorySpawnsThePauseWindowSavesAndANewRoomHasTheWorldBack) {
  Device& a = Player("Builder", GameMode::Sandbox);
  ASSERT_TRUE(Build(a, "yard"));
  SpawnFromPanel(a, "WoodenCrate");
  EXPECT_FALSE(Shown(a, "InventoryWindow"));  // a spawn closes the panel
  EXPECT_TRUE(Shown(a, "GrabButton"));
  Step(a, 90, 6);
  SpawnFromPanel(a, "CampTent");
  Step(a, 90, 6);
  SpawnFromPanel(a, "PetChick");
  sim.Run(2 * FPS);
  std::vector<InventoryItemData> built = World(a);
  ASSERT_EQ(built.size(), 3u);

  // Pause, Save world, a name, Save: the panel says where it went, and the list has it.
  Tap(a, HudNames::PAUSE_BUTTON);
  Tap(a, "SaveWorldButton");
  ASSERT_TRUE(Shown(a, "SaveGamePanel"));
  sim.On(a, [] { ui::Find<InputField>("GameNameInput")->SetText("Yard fort"); });
  Tap(a, "SaveButton");
  sim.Run(3);
  EXPECT_NE(TextOf(a, "Status").find("Saved as \"Yard fort game_"), std::string::npos) << TextOf(a, "Status");
  std::vector<std::string> titles = sim.On(a, [] { return GameSavingManager::GetSavedGamesList(); });
  ASSERT_EQ(titles.size(), 1u);
  SavedGameRead read = sim.On(a, [&] { return GameSavingManager::GetSavedGame(titles[0]); });
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.game->sceneName, "Yard");

  // Another game opens it in a room of its own: the same objects where they stood.
  Device& b = Player("Visitor", GameMode::Sandbox);
  sim.On(b, [&] { GameConfigData::Current().savedGame = *read.game; });
  ASSERT_TRUE(Build(b, titles[0]));
  sim.Run(FPS);
  std::vector<InventoryItemData> back = World(b);
  ASSERT_EQ(back.size(), built.size());
  for (const InventoryItemData& saved : *read.game->items) {
    bool found = false;
    for (const InventoryItemData& o : back)
      found |= o.templateName == saved.templateName && (o.pos - saved.pos).magnitude() < 0.3f;
    EXPECT_TRUE(found) << saved.templateName;
  }
}

class SandboxShots : public SandboxFlowTest {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("BF_FLOW_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "BF_FLOW_SHOTS is not set";
    folder = dir;
    withControls = true;
  }
  bool Draw(Device& d) {
    WindowOptions o{
        .headless = true, .width = 1280, .height = 720, .screenshotPath = folder + "/sandbox_last.png"};
    return AttachRenderer(d, o);
  }
  void Shot(Device& d, const std::string& name) {
    sim.Run(3);
    EXPECT_TRUE(SaveScreenshot(d, folder + "/" + name + ".png")) << name;
  }
  std::string folder;
};

TEST_F(SandboxShots, InventoryBuiltSceneAndSavePanel) {
  Device& a = Player("Builder", GameMode::Sandbox);
  if (!Draw(a)) GTEST_SKIP() << "no OpenGL";  // from the start, so that the panel gets its pictures
  ASSERT_TRUE(Build(a, "yard"));
  // Over the shoulder, on open lawn looking into the yard.
  sim.On(a, [&] {
    GameInputController::instance()->ChangeCameraType();
    Transform* t = Ours(a)->transform();
    t->SetPositionAndRotation({-6, 0.1f, -24}, Quaternion::Euler(0, 20, 0));
  });
  sim.Run(30);
  Tap(a, "InventoryButton");
  Shot(a, "sandbox_inventory");
  Tap(a, "InventoryButton");
  // A stack of crates six metres ahead, a tent and a car, and a ball thrown into the stack.
  Vector3 base = sim.On(a, [&] {
    Transform* t = Ours(a)->transform();
    return t->position() + t->forward() * 7.0f;
  });
  for (int i = 0; i < 4; ++i) {
    sim.On(a, [&] {
      PlayerInventaryManager* hands = PlayerInventaryManager::Ours();
      hands->CreateItem(*InventoryTemplates::Find("WoodenCrate"));
      InventoryObject* crate = hands->currentItemObject.get();
      hands->DeselectCurrentItem();
      crate->transform()->SetPosition(base + Vector3{0, 0.05f + 1.02f * float(i), 0});
    });
    sim.Run(30);
  }
  float yaw = sim.On(a, [&] { return Ours(a)->transform()->eulerAngles().y; });
  auto place = [&](const char* item, float turn, float walk) {
    Step(a, yaw + turn, walk);
    sim.On(a, [&] {
      PlayerInventaryManager* hands = PlayerInventaryManager::Ours();
      hands->CreateItem(*InventoryTemplates::Find(item));
      hands->DeselectCurrentItem();
    });
    Step(a, yaw, 0);
  };
  place("CarJeep", 50, 4);
  place("CampTent", -100, 8);
  place("PetChick", 60, -3);
  Step(a, yaw, -4);
  sim.Run(60);
  sim.On(a, [&] {
    PlayerInventaryManager* hands = PlayerInventaryManager::Ours();
    hands->CreateItem(*InventoryTemplates::Find("BeachBall"));
  });
  sim.Run(20);
  Shot(a, "sandbox_holding");
  sim.On(a, [&] { PlayerInventaryManager::Ours()->ThrowItem(0.5f); });
  sim.Run(12);
  Shot(a, "sandbox_tumbling");
  Tap(a, HudNames::PAUSE_BUTTON);
  Tap(a, "SaveWorldButton");
  sim.On(a, [] { ui::Find<InputField>("GameNameInput")->SetText("Crate tower"); });
  Tap(a, "SaveButton");
  sim.Run(3);
  Shot(a, "sandbox_saved");
}

}  // namespace
}  // namespace bf::test
