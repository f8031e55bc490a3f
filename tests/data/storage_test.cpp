// Player storage: the fresh-install state of a first menu visit, the name, the flags and the
// per-skin and per-weapon keys.
#include <gtest/gtest.h>

#include <set>

#include "data/preference_keys.h"
#include "data_fixture.h"

namespace bf {
namespace {

using test::DataTest;

class StorageTest : public DataTest {};

TEST_F(StorageTest, FreshInstallEndsItsFirstMenuVisitInTheDocumentedState) {
  // Has to be read before AddMenuSingletons(): -1 is the balance while no menu visit has happened,
  // whereas after the frames below the Currency key holds 10.
  EXPECT_EQ(LocalStore::currencyBalance(), -1);
  AddMenuSingletons();
  device_.RunFrames(3);
  std::string name = StorageController::PlayerName();
  EXPECT_FALSE(name.empty());
  // Comparing with the raw key shows that the name handed out is the stored one and not one made
  // up for this call.
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::PlayerName), name);
  // Fatal on null, because the next line dereferences the instance.
  ASSERT_NE(DataModel::instance(), nullptr);
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::SelectedPlayer), DataModel::instance()->Players[0]->shopId());
  // The flag is stored inverted, so 1 means that the first launch is over.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::IsFirstLaunch), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Currency), 10);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::PlayerExp), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::IsVibroAllowed), 1);
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::SelectedArenaId), "Location1");
  EXPECT_EQ(StorageController::instance()->gameObject()->dontDestroyOnLoad(), true);
}

TEST_F(StorageTest, StartKeepsAnExistingVibrationChoice) {
  // Written before the menu objects start, because on a fresh install their start leaves 1 under
  // this key. A stored 0 has to count as a choice, not as a missing value.
  StorageController::SetIsVibroAllowed(0);
  AddMenuSingletons();
  device_.RunFrames(2);
  EXPECT_EQ(StorageController::IsVibroAllowed(), 0);
}

TEST_F(StorageTest, SecondStorageControllerDestroysItself) {
  GameObject::Create("Storage")->AddComponent<StorageController>();
  // Taken before the second controller is added, so the last check can tell whether instance()
  // changed hands.
  StorageController* first = StorageController::instance();
  // Held in a Ref because the object is expected to be gone after the frame; the check below
  // relies on a Ref to a destroyed object testing false.
  Ref<StorageController> second(GameObject::Create("Storage2")->AddComponent<StorageController>());
  device_.RunFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(StorageController::instance(), first);
}

TEST_F(StorageTest, FirstLaunchFlagIsInverted) {
  struct Case {
    std::optional<int> stored;
    bool firstLaunch;
  };
  for (Case c : {Case{std::nullopt, true}, {0, true}, {1, false}}) {
    // Makes nullopt mean a missing key whatever was stored before, so the cases don't depend on
    // their order.
    PlayerPrefs::DeleteKey(PrefKeys::IsFirstLaunch);
    if (c.stored) PlayerPrefs::SetInt(PrefKeys::IsFirstLaunch, *c.stored);
    EXPECT_EQ(StorageController::IsFirstLaunch(), c.firstLaunch);
  }
  // The setter inverts as well: false is stored as 1.
  StorageController::SetIsFirstLaunch(false);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::IsFirstLaunch), 1);
}

TEST_F(StorageTest, EmptyNameIsReplacedByARandomNameOfTheSystemLanguage) {
  // The object is needed for its two name lists, which the draws are compared with.
  auto* storage = GameObject::Create("Storage")->AddComponent<StorageController>();
  for (const char* language : {"en_US.UTF-8", "ru_RU.UTF-8"}) {
    StorageController::Statics().systemLanguage = language;
    const auto& list =
        std::string(language).starts_with("ru") ? storage->RandomNamesRU : storage->RandomNamesEN;
    std::set<std::string> allowed(list.begin(), list.end()), drawn;
    for (int i = 0; i < 40; ++i) {
      // An empty name makes the next read draw again; without this line all 40 rounds would return
      // the first name.
      StorageController::SetPlayerName("");
      std::string name = StorageController::PlayerName();
      EXPECT_TRUE(allowed.count(name)) << language << ": " << name;
      EXPECT_EQ(StorageController::PlayerName(), name);  // stored, not drawn again
      drawn.insert(name);
    }
    // Guards against a draw that always picks the same entry. Even with only two equally likely
    // names, 40 equal draws would have a chance of 1 in 2^39.
    EXPECT_GT(drawn.size(), 1u) << language;
  }
  StorageController::SetPlayerName("Rudy the Great");
  EXPECT_EQ(StorageController::PlayerName(), "Rudy the Great");
}

TEST_F(StorageTest, NameIsDrawnEvenWithoutAStorageObject) {
  EXPECT_FALSE(StorageController::PlayerName().empty());
}

TEST_F(StorageTest, SelectionsAndPerItemKeysUseTheirDocumentedKeys) {
  StorageController::SetSelectedHat("hat_cap");
  StorageController::SetSelectedEyes("eyes_round");
  StorageController::SetSelectedSmile("beak_classic");
  StorageController::SetSelectedShoes("shoes_bare");
  StorageController::SetPlayerSelectedGun("rooster_gold", "smg");
  StorageController::SetTempWeaponAmmo("smg", 17);
  StorageController::SetGunUpgradeLevel("smg", 2);
  StorageController::SetPlayerTextureIndex("rooster_gold", 3);
  StorageController::SetAutoshootEnabled(true);
  // Two calls on a missing key must give 2, so the count starts from 0.
  StorageController::IncreaseWinsCount();
  StorageController::IncreaseWinsCount();
  // The keys are spelled out instead of taken from PrefKeys, so changing a constant, which would
  // cut players off from what they have saved, fails here.
  EXPECT_EQ(PlayerPrefs::GetString("Hat"), "hat_cap");
  EXPECT_EQ(PlayerPrefs::GetString("Eyes"), "eyes_round");
  EXPECT_EQ(PlayerPrefs::GetString("Smile"), "beak_classic");
  EXPECT_EQ(PlayerPrefs::GetString("Shoes"), "shoes_bare");
  EXPECT_EQ(PlayerPrefs::GetString("rooster_gold_gun"), "smg");
  // The ammo key is the bare weapon id, while the level adds "_level" to it. A weapon id equal to
  // another key would share that key's value.
  EXPECT_EQ(PlayerPrefs::GetInt("smg"), 17);
  EXPECT_EQ(PlayerPrefs::GetInt("smg_level"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("rooster_goldTextureIndex"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Autoshoot"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("mult_score"), 2);
  EXPECT_EQ(StorageController::GetPlayerSelectedGun("rooster_night"), "");
  EXPECT_EQ(StorageController::GetTempWeaponAmmo("bow"), 0);
  // Must follow the read of "bow" above, since it checks that the default 0 was not stored.
  EXPECT_FALSE(PlayerPrefs::HasKey("bow"));  // reading never writes
}

TEST_F(StorageTest, SurvivalScoreOnlyGrows) {
  StorageController::SetSurvivalScore(12);
  // 7 is below the stored 12 and is dropped; 30 further down is higher and replaces it.
  StorageController::SetSurvivalScore(7);
  EXPECT_EQ(StorageController::survivalScore(), 12);
  StorageController::SetSurvivalScore(30);
  EXPECT_EQ(StorageController::survivalScore(), 30);
}

TEST_F(StorageTest, AutoshootReadsOnlyOneAsOn) {
  for (auto [stored, on] : {std::pair{0, false}, {1, true}, {2, false}}) {
    // Written past the setter, which takes a bool and could not store the 2. That case shows that
    // the reader compares with 1 and does not accept every nonzero value.
    PlayerPrefs::SetInt(PrefKeys::Autoshoot, stored);
    EXPECT_EQ(StorageController::AutoshootEnabled(), on) << stored;
  }
}

}  // namespace
}  // namespace bf
