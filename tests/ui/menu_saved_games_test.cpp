// The saved-games page: every saved world is a row; Delete takes one away and keeps the
// others; a world that cannot be read says so and stays; Open creates a room on the world's
// map with the world on its way to the match. A picture of the page when BF_FLOW_SHOTS names a
// folder (the system's OpenGL driver keeps a few allocations to the end: run the picture with
// ASAN_OPTIONS=detect_leaks=0).
#include <cstdlib>

#include "data/data_model.h"
#include "data/game_config_data.h"
#include "platform/render/render_system.h"
#include "saves/game_saving_manager.h"
#include "ui/load_saved_game_screen.h"
#include "ui/menu_test_fixture.h"

namespace bf::test {
namespace {

class SavedGamesPageTest : public ::testing::Test {
 protected:
  SavedGamesPageTest() {
    EXPECT_TRUE(Until(
        [this] {
          Device::Scope scope(m.device);
          return ScreenManager::instance() && ScreenManager::instance()->IsINMainMenu() &&
                 DataModel::isTemplatesLoaded();
        },
        m));
    Device::Scope scope(m.device);
    std::vector<InventoryItemData> tower{{0, 0, "WoodenCrate", {-2, 0, -18}, {0, 10, 0}},
                                         {0, 0, "WoodenCrate", {-2, 1, -18}, {0, 20, 0}},
                                         {1, 0, "CarJeep", {1, 0, -20}, {0, 90, 0}}};
    GameSavingManager::SaveCurrentGameWithName("Crate tower game_10:26:37", "Yard", tower);
    GameSavingManager::SaveCurrentGameWithName("Empty lawn game_11:02:40", "TamroHouse", {});
    PlayerPrefs::SetString(std::string(GameSavingManager::DOCUMENT_PREFIX) + "Broken game_09:00:00",
                           "{ \"scene_name\": \"Yard\", \"objects\": [");
    GameSavingManager::AddNewGameTitle("Broken game_09:00:00");
  }
  ~SavedGamesPageTest() override {
    Device::Scope scope(m.device);
    Network::StopEmbeddedServer();
  }
  int Rows() {
    Device::Scope scope(m.device);
    auto* page = dynamic_cast<LoadSavedGameScreen*>(ScreenManager::instance()->loadSavedGameScreen.get());
    return page ? static_cast<int>(page->rows.size()) : -1;
  }
  // The button `name` of the row showing `title`.
  void TapInRow(const std::string& title, const std::string& name) {
    Device::Scope scope(m.device);
    auto* page = dynamic_cast<LoadSavedGameScreen*>(ScreenManager::instance()->loadSavedGameScreen.get());
    for (auto& row : page->rows) {
      Transform* t = row->transform();
      if (t->Find("Title")->gameObject()->GetComponent<Text>()->text == title)
        return ui::TapObject(m.device, t->Find(name)->gameObject());
    }
    ADD_FAILURE() << "no row " << title;
  }
  MenuDevice m{"saver"};
};

TEST_F(SavedGamesPageTest, RowsDeleteABrokenWorldStaysAndOpenCreatesARoomOnItsMap) {
  m.Tap("SavedGamesButton");
  m.Tick();
  ASSERT_TRUE(m.Shown("LoadSavedGameScreen"));
  EXPECT_EQ(Rows(), 3);
  EXPECT_FALSE(m.Shown("EmptyNote"));

  TapInRow("Empty lawn game_11:02:40", "DeleteButton");
  m.Tick();
  EXPECT_EQ(Rows(), 2);

  TapInRow("Broken game_09:00:00", "OpenButton");
  m.Tick();
  EXPECT_NE(m.TextOf("Message").find("cannot be opened"), std::string::npos) << m.TextOf("Message");
  EXPECT_FALSE(m.InRoom());
  EXPECT_EQ(Rows(), 2);

  if (const char* dir = std::getenv("BF_FLOW_SHOTS"); dir && *dir) {
    Device::Scope scope(m.device);
    WindowOptions o{
        .headless = true, .width = 1280, .height = 720, .screenshotPath = std::string(dir) + "/x.png"};
    if (AttachRenderer(m.device, o)) {
      for (int i = 0; i < 3; ++i) m.device.Tick();
      EXPECT_TRUE(SaveScreenshot(m.device, std::string(dir) + "/saved_games.png"));
    }
  }

  TapInRow("Crate tower game_10:26:37", "OpenButton");
  EXPECT_TRUE(Until([this] { return m.InRoomOn("Yard"); }, m));
  EXPECT_EQ(m.RoomProperty("mode").AsInt(), static_cast<int>(GameMode::Sandbox));
  Device::Scope scope(m.device);
  // The room is named by the title, as far as a room name goes.
  EXPECT_EQ(std::string("Crate tower game_10:26:37").rfind(Network::room()->name, 0), 0u)
      << Network::room()->name;
  const SavedGameInfo& info = GameConfigData::Current().savedGame;
  EXPECT_EQ(info.gameTitle, "Crate tower game_10:26:37");
}

}  // namespace
}  // namespace bf::test
