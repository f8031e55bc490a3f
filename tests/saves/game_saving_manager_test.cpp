// Saved sandbox worlds: the document's form and what reads back from it, the titles list, the
// old form of earlier versions, and bad documents that are refused while nothing else changes.
#include "saves/game_saving_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/device.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"

namespace bf {
namespace {

using GSM = GameSavingManager;

// Exercises GameSavingManager at two levels: WriteDocument and ReadDocument turn a world into text
// and back, while the save, get, list and remove calls keep such texts in PlayerPrefs beside a
// list of titles. The fixture installs a new PreferenceStore for each test, so titles saved by one
// do not show up in the next. Several tests write to PlayerPrefs directly, to plant documents that
// the save call would not produce. A read result must be checked with ok() before its game is
// used.
class SavedGamesTest : public ::testing::Test {
 protected:
  SavedGamesTest() { PlayerPrefs::UseStore(std::make_unique<PreferenceStore>()); }
  Device device;
  Device::Scope scope{device};

  // The name and position come first and the ids last with defaults, since most tests do not care
  // about ids. The braces below follow the field order of InventoryItemData instead.
  static InventoryItemData Item(const std::string& name, Vector3 pos, Vector3 rot = {}, uint8_t cat = 0,
                                uint8_t id = 0) {
    return {cat, id, name, pos, rot};
  }
};

TEST_F(SavedGamesTest, EmptyWorldWritesAnEmptyListAndReadsBack) {
  std::string doc = GSM::WriteDocument("Yard", "Empty", {});
  // The text is compared exactly, spacing included, so any change to the written form shows up
  // here.
  EXPECT_EQ(doc, "{ \"scene_name\": \"Yard\",\"custom_game_title\": \"Empty\",\"objects\": []}");
  SavedGameRead read = GSM::ReadDocument(doc);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.game->sceneName, "Yard");
  EXPECT_TRUE(read.game->items->empty());
}

TEST_F(SavedGamesTest, TitleIsTheTextThenTheTwelveHourClock) {
  struct Case {
    int h, m, s;
    const char* expected;
  };
  // Hour 15 becomes 03, and both 0 and 12 are shown as 12. The title has no AM or PM mark, so
  // 03:07:09 may mean either half of the day.
  for (Case c : {Case{15, 7, 9, "Park game_03:07:09"}, Case{0, 0, 5, "Park game_12:00:05"},
                 Case{12, 30, 0, "Park game_12:30:00"}, Case{9, 59, 59, "Park game_09:59:59"}}) {
    std::tm t{};
    t.tm_hour = c.h;
    t.tm_min = c.m;
    t.tm_sec = c.s;
    EXPECT_EQ(GSM::NewTitle("Park", t), c.expected);
  }
}

TEST_F(SavedGamesTest, ThreeObjectsKeepTheCommaAfterTheLastAndAllLoad) {
  // Values such as 0.25 and 12.125 are exact in binary, but 0.4f is not, so the writer has to
  // print enough digits for it to read back equal.
  std::vector<InventoryItemData> items{Item("WoodenCrate", {1.5f, 0.25f, -3}, {0, 90, 0}, 0, 0),
                                       Item("SmallHouse", {10, 0, 12.125f}, {0, -45.5f, 0}, 2, 0),
                                       Item("CarJeep", {-7, 0.4f, 3}, {1, 180, 2}, 1, 0)};
  std::string doc = GSM::WriteDocument("TamroHouse", "Three", items);
  // The comma before the closing bracket is not standard JSON. It belongs to the saved form, so
  // the reader has to accept it as well.
  EXPECT_NE(doc.find("\"rz\": 2},]}"), std::string::npos) << doc;
  SavedGameRead read = GSM::ReadDocument(doc);
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.game->items->size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const InventoryItemData& got = (*read.game->items)[i];
    EXPECT_EQ(got.templateName, items[i].templateName);
    EXPECT_EQ(got.categoryId, items[i].categoryId);
    EXPECT_EQ(got.pos, items[i].pos);
    EXPECT_EQ(got.rot, items[i].rot);
  }
}

TEST_F(SavedGamesTest, QuotesAndBackslashesInTitlesReadBackTheSame) {
  // Quotes, backslashes and tabs have to be escaped in the JSON text. The title is also part of
  // the storage key, so the same string has to find the document again.
  for (std::string title : {"My \"best\" world game_01:02:03", "back\\slash", "Мой мир", "tab\there"}) {
    ASSERT_TRUE(GSM::SaveCurrentGameWithName(title, "Yard", {Item("Barrel", {1, 2, 3})}));
    SavedGameRead read = GSM::GetSavedGame(title);
    ASSERT_TRUE(read.ok()) << title << ": " << read.error;
    EXPECT_EQ(read.game->gameTitle, title);
  }
}

TEST_F(SavedGamesTest, TwoSavesThenDeletingTheFirstLeavesTheSecond) {
  ASSERT_TRUE(GSM::SaveCurrentGameWithName("first game_01:00:00", "Yard", {}));
  ASSERT_TRUE(GSM::SaveCurrentGameWithName("second game_02:00:00", "Yard", {}));
  EXPECT_EQ(GSM::GetSavedGamesList(),
            (std::vector<std::string>{"first game_01:00:00", "second game_02:00:00"}));
  GSM::RemoveGame("first game_01:00:00");
  // The titles are kept as one string, and the one that remains stands alone with no separator
  // left in front.
  EXPECT_EQ(PlayerPrefs::GetString(GSM::TITLES_KEY), "second game_02:00:00");
  // Removing a title deletes its document too, not only its row in the list.
  EXPECT_FALSE(GSM::GetSavedGame("first game_01:00:00").ok());
  EXPECT_TRUE(GSM::GetSavedGame("second game_02:00:00").ok());
  // Saving again under a title replaces its world and keeps one row.
  ASSERT_TRUE(GSM::SaveCurrentGameWithName("second game_02:00:00", "Cyberpunk", {}));
  EXPECT_EQ(GSM::GetSavedGamesList().size(), 1u);
  EXPECT_EQ(GSM::GetSavedGame("second game_02:00:00").game->sceneName, "Cyberpunk");
}

TEST_F(SavedGamesTest, WorldsLiveUnderTheirOwnKeysAndTheSeparatorIsRefused) {
  PlayerPrefs::SetInt("coins", 250);
  PlayerPrefs::SetString("language", "ru");
  // A title equal to another setting's key leaves that setting alone, saving and deleting.
  ASSERT_TRUE(GSM::SaveCurrentGameWithName("language", "Yard", {}));
  EXPECT_EQ(PlayerPrefs::GetString("language"), "ru");
  // RemoveGame also deletes old worlds stored under the bare title, as a later test shows, so it
  // has to tell such a world from another setting: the plain value "ru" must stay.
  GSM::RemoveGame("language");
  EXPECT_EQ(PlayerPrefs::GetString("language"), "ru");
  std::string error;
  // A title holding the separator would split into two rows when the list is read back. It is
  // refused before a row is added, and the optional last argument receives the reason code.
  EXPECT_FALSE(GSM::SaveCurrentGameWithName("a|||b", "Yard", {}, &error));
  EXPECT_EQ(error, "title_separator");
  EXPECT_TRUE(GSM::GetSavedGamesList().empty());
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 250);
}

TEST_F(SavedGamesTest, WorldsOfTheOldFormUnderTheBareTitleStillLoadAndDelete) {
  std::string old =
      "{ \"scene_name\": \"Selo\",\"custom_game_title\": \"Farm\",\"objects\": [{\"catId\": 7,\"id\": 2,"
      "\"prefab\": \"Watermelon\",\"px\": 1,\"py\": 2,\"pz\": 3,\"rx\": 0,\"ry\": 0,\"rz\": 0},]}";
  // The document is stored under the bare title without DOCUMENT_PREFIX, and the list row is
  // written by hand, because the save call uses the prefixed key.
  PlayerPrefs::SetString("Farm", old);
  PlayerPrefs::SetString(GSM::TITLES_KEY, "Farm");
  SavedGameRead read = GSM::GetSavedGame("Farm");
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.game->items->at(0).templateName, "Watermelon");
  EXPECT_EQ(read.game->items->at(0).categoryId, 7);
  GSM::RemoveGame("Farm");
  // Deleting has to clear the bare key as well, or the old document would stay behind with no row
  // pointing to it.
  EXPECT_FALSE(PlayerPrefs::HasKey("Farm"));
  EXPECT_TRUE(GSM::GetSavedGamesList().empty());
}

TEST_F(SavedGamesTest, BadDocumentsAreRefusedWithAReasonAndLoseNothing) {
  // Built from the same title, scene and item as the save below, so the stored text can be
  // compared with it byte for byte at the end.
  const std::string good = GSM::WriteDocument("Yard", "Good", {Item("Barrel", {1, 2, 3})});
  ASSERT_TRUE(GSM::SaveCurrentGameWithName("Good", "Yard", {Item("Barrel", {1, 2, 3})}));
  struct Case {
    const char* doc;
    const char* reason;
  };
  // Each reason is only a part of the full message, which may say more around it. 300 does not fit
  // the 0 to 255 range of a category id. 1e300 is a valid JSON number but far beyond the largest
  // float, about 3.4e38, so it is refused rather than turned into infinity.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"[1,2]", "not a JSON object"},
      {"{\"scene_name\": \"Yard\", \"objects\": []}", "\"custom_game_title\" is missing"},
      {"{\"scene_name\": 5, \"custom_game_title\": \"t\", \"objects\": []}", "\"scene_name\" must be text"},
      {"{\"scene_name\": \"Yard\", \"custom_game_title\": \"t\", \"objects\": {}}",
       "\"objects\" is not a list"},
      {"{\"scene_name\": \"Yard\", \"custom_game_title\": \"t\", \"objects\": [{\"catId\": 300, \"id\": 0,"
       "\"prefab\": \"Barrel\", \"px\": 0, \"py\": 0, \"pz\": 0, \"rx\": 0, \"ry\": 0, \"rz\": 0}]}",
       "\"catId\" must be a whole number from 0 to 255"},
      {"{\"scene_name\": \"Yard\", \"custom_game_title\": \"t\", \"objects\": [{\"catId\": 0, \"id\": 0,"
       "\"prefab\": \"Barrel\", \"px\": \"x\", \"py\": 0, \"pz\": 0, \"rx\": 0, \"ry\": 0, \"rz\": 0}]}",
       "\"px\" must be a number"},
      {"{\"scene_name\": \"Yard\", \"custom_game_title\": \"t\", \"objects\": [{\"catId\": 0, \"id\": 0,"
       "\"prefab\": \"Barrel\", \"px\": 1e300, \"py\": 0, \"pz\": 0, \"rx\": 0, \"ry\": 0, \"rz\": 0}]}",
       "\"px\" is out of range"},
      {"{\"scene_name\": \"Yard\", \"custom_game_title\": \"t\", \"objects\": [7]}", "is not a JSON object"},
  };
  for (const Case& c : cases) {
    SavedGameRead read = GSM::ReadDocument(c.doc);
    EXPECT_FALSE(read.ok()) << c.doc;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.doc << " -> " << read.error;
    // Stored under a title, it is refused when opened and the other world is untouched.
    PlayerPrefs::SetString(std::string(GSM::DOCUMENT_PREFIX) + "Bad", c.doc);
    EXPECT_FALSE(GSM::GetSavedGame("Bad").ok());
  }
  EXPECT_EQ(PlayerPrefs::GetString(std::string(GSM::DOCUMENT_PREFIX) + "Good"), good);
  EXPECT_TRUE(GSM::GetSavedGame("Good").ok());
  // A title that was never stored gives a failed read in the same way as a bad document.
  EXPECT_FALSE(GSM::GetSavedGame("Nowhere").ok());
}

}  // namespace
}  // namespace bf
