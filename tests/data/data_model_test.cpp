// The catalog component: experience levels, map choice per mode, the once-per-device load step
// and the lookups, on small catalogs built in code.
#include <gtest/gtest.h>

#include "data/preference_keys.h"
#include "data_fixture.h"

namespace bf {
namespace {

using test::DataTest;

Map MakeMap(MapID id, int order, std::initializer_list<bool Map::*> flags, std::vector<GameMode> modes = {}) {
  Map m;
  m.mapID = id;
  m.name = EnumName(id);
  m.order = order;
  // The flags are pointers to bool members of Map, so a caller names just the ones to switch on
  // and the rest keep their defaults.
  for (bool Map::*flag : flags) m.*flag = true;
  m.compModes = std::move(modes);
  return m;
}

template <class T>
std::unique_ptr<T> Sold(const std::string& id, int price = 0, bool free = false) {
  auto t = std::make_unique<T>();
  // The template name starts out equal to the shop id; callers that need them to differ overwrite
  // it afterwards.
  t->templateName = id;
  t->shopItem = std::make_unique<ShopItem>();
  t->shopItem->id = id;
  t->shopItem->price = price;
  t->shopItem->isFreeGood = free;
  return t;
}

CatalogContent SmallCatalog() {
  CatalogContent c;
  c.Players.push_back(Sold<PlayerTemplate>("skin_default", 0, true));
  c.Players.push_back(Sold<PlayerTemplate>("skin_gold", 20));
  c.Weapons.push_back(Sold<WeaponTemplate>("pistol", 0, true));
  c.Weapons.push_back(Sold<WeaponTemplate>("rifle", 30));
  c.Weapons.push_back(Sold<WeaponTemplate>("bow", 15));
  // Only the rifle gets a gun configuration, with damage 11 for the lookup test to find.
  c.gunInfos.push_back({GunInfo{.price = 30, .gunId = "rifle", .gunParams = {{.damage = 11}}}});
  for (auto type : {InventoryCategoryType::Props, InventoryCategoryType::Pets}) {
    InventoryCategory cat;
    // The id is offset by 10 from the enum value, so a test can tell whether an item received the
    // category's id or its type.
    cat.id = static_cast<uint8_t>(10 + static_cast<int>(type));
    cat.categoryType = type;
    for (const char* name : {"A", "B", "C"}) {
      auto item = std::make_unique<InventoryObjectTemplate>();
      // Gives names such as PropsA and PetsB. These items have no shop descriptor at first, which
      // lets the tests check that lookups cope with that.
      item->templateName = EnumName(type) + name;
      cat.items.push_back(std::move(item));
    }
    c.InventoryCategories.push_back(std::move(cat));
  }
  // Category 1 is Pets and its item 1 is PetsB, the one inventory item here with a shop
  // descriptor.
  c.InventoryCategories[1].items[1]->shopItem = std::make_unique<ShopItem>();
  c.InventoryCategories[1].items[1]->shopItem->id = "pet_dog";
  auto guard = Sold<BodyguardTemplate>("guard_boxer", 50);
  guard->templateName = "Bodyguard_Boxer";
  c.Bodyguards.push_back(std::move(guard));
  c.teamA_Icon = "a";
  c.teamB_Icon = "b";
  // Out of order on purpose: the load step sorts by order, largest first.
  c.Maps.push_back(MakeMap(MapID::Yard, 10, {&Map::PvPCompatible, &Map::Sandbox_TeamsCompatible}));
  // Flags and mode list are separate inputs and differ on purpose between these maps. After
  // sorting, the order is Cyberpunk 90, Selo 70, SkyWars 50, Yard 10.
  c.Maps.push_back(MakeMap(MapID::Cyberpunk, 90, {&Map::PvPCompatible, &Map::teamFightCompatible},
                           {GameMode::PvP, GameMode::TeamFight}));
  c.Maps.push_back(MakeMap(MapID::SkyWars, 50, {&Map::teamFightCompatible, &Map::BattleRoyale_PvPCompatible},
                           {GameMode::BattleRoyalePvP}));
  c.Maps.push_back(
      MakeMap(MapID::Selo, 70, {&Map::BattleRoyale_TeamsCompatible, &Map::BattleRoyale_PvPCompatible}));
  // Held only in ZombieMaps, so finding it shows that the lookup searches both lists.
  c.ZombieMaps.push_back(MakeMap(MapID::DarkForest, 0, {}));
  return c;
}

class CatalogTest : public DataTest {
 protected:
  // A catalog holding SmallCatalog(), started and loaded.
  DataModel* StartCatalog() {
    DataModel* dm = AddCatalog([](DataModel& d) { d.presetContent = SmallCatalog(); });
    // Two frames are needed: the component starts in the first, and the load step follows in the
    // second.
    device_.RunFrames(2);
    return dm;
  }
};

TEST(ExperienceLevels, TableIsTheArithmeticSeriesFrom10To5950) {
  std::vector<int> levels = DataModel::BuildExpLevels();
  ASSERT_EQ(levels.size(), 199u);
  // The last entry, at index 198, is 10 + 30 * 198 = 5950.
  for (size_t k = 0; k < levels.size(); ++k) EXPECT_EQ(levels[k], 10 + 30 * static_cast<int>(k)) << k;
}

TEST_F(CatalogTest, LevelAndLevelCapFollowTheStoredExperience) {
  DataModel* dm = StartCatalog();
  struct Case {
    int exp, level, maxExp;
  };
  // The level is the position, counted from 1, of the first table entry that isn't below the
  // experience. 10 still belongs to level 1, while 11 passes it and gives level 2 with cap 40.
  // Beyond the last entry, 5950, level and cap stay at their maximum.
  for (Case c : {Case{0, 1, 10},
                 {10, 1, 10},
                 {11, 2, 40},
                 {40, 2, 40},
                 {41, 3, 70},
                 {5920, 198, 5920},
                 {5921, 199, 5950},
                 {5950, 199, 5950},
                 {5951, 199, 5950},
                 {1000000, 199, 5950}}) {
    PlayerPrefs::SetInt(PrefKeys::PlayerExp, c.exp);
    EXPECT_EQ(dm->PlayerLevelIndex(), c.level) << "exp " << c.exp;
    EXPECT_EQ(dm->CurrentLevelMaxExp(), c.maxExp) << "exp " << c.exp;
    EXPECT_EQ(DataModel::CurrentPlayerLevel(), c.level);
  }
}

TEST_F(CatalogTest, AddExpAddsAndPostsEvenZero) {
  std::vector<int> posted;
  DataModel::Statics().postScoreToLeaderboard = [&](int total) { posted.push_back(total); };
  EXPECT_EQ(DataModel::PlayerExp(), 0);
  DataModel::AddExp(25);
  DataModel::AddExp(0);
  EXPECT_EQ(DataModel::PlayerExp(), 25);
  // Each call posts the new total and not the amount added, so adding 0 posts 25 a second time.
  EXPECT_EQ(posted, (std::vector<int>{25, 25}));
  DataModel::AddExp(std::numeric_limits<int>::max());  // saturates instead of wrapping
  EXPECT_EQ(DataModel::PlayerExp(), std::numeric_limits<int>::max());
}

TEST_F(CatalogTest, RandomMapIsTheFirstFlaggedMapByOrderForEveryMode) {
  DataModel* dm = StartCatalog();
  struct Case {
    GameMode mode;
    std::optional<MapID> expected;
  };
  // The choice goes by flag and by sorted order. SkyWars and Selo both have the free-for-all
  // battle royale flag, and Selo wins with order 70 against 50.
  for (Case c : {Case{GameMode::PvP, MapID::Cyberpunk},
                 {GameMode::TeamFight, MapID::Cyberpunk},
                 // Sandbox, zombies and flags fall back to the free-for-all flag.
                 {GameMode::Sandbox, MapID::Cyberpunk},
                 {GameMode::ZombieSurvival, MapID::Cyberpunk},
                 {GameMode::CaptureFlag, MapID::Cyberpunk},
                 {GameMode::BattleRoyalePvP, MapID::Selo},
                 {GameMode::BattleRoyaleTeams, MapID::Selo}}) {
    // Repeated because the answer must be the same on each call, whatever the method's name
    // suggests.
    for (int repeat = 0; repeat < 3; ++repeat)
      EXPECT_EQ(dm->GetRandomMap(c.mode), c.expected) << EnumName(c.mode);
  }
  // This lookup reads compModes instead of the flags. Only SkyWars lists the mode, so the answer
  // differs from GetRandomMap's Selo, and a mode that no map lists gives nullopt.
  EXPECT_EQ(dm->GetMapForMode(GameMode::BattleRoyalePvP), MapID::SkyWars);
  EXPECT_EQ(dm->GetMapForMode(GameMode::Sandbox), std::nullopt);
}

TEST_F(CatalogTest, CreateGameListsFollowTheModeFlags) {
  DataModel* dm = StartCatalog();
  auto ids = [&](GameMode mode) {
    std::vector<MapID> out;
    for (const Map* m : dm->MapsForMode(mode)) out.push_back(m->mapID);
    return out;
  };
  // There is no fallback to the free-for-all flag here, unlike in GetRandomMap: Sandbox lists just
  // the map with its own flag.
  EXPECT_EQ(ids(GameMode::Sandbox), std::vector<MapID>{MapID::Yard});
  EXPECT_EQ(ids(GameMode::TeamFight), (std::vector<MapID>{MapID::Cyberpunk, MapID::SkyWars}));
  // Capture the flag and zombie survival accept all four regular maps whatever their flags.
  // DarkForest isn't among them.
  EXPECT_EQ(ids(GameMode::CaptureFlag).size(), 4u);
  EXPECT_EQ(ids(GameMode::ZombieSurvival).size(), 4u);
}

TEST_F(CatalogTest, MapLookupSearchesZombieMapsToo) {
  DataModel* dm = StartCatalog();
  ASSERT_NE(dm->GetMap(static_cast<int>(MapID::DarkForest)), nullptr);
  EXPECT_EQ(dm->GetMap(static_cast<int>(MapID::Yard))->order, 10);
  EXPECT_EQ(dm->GetMap(static_cast<int>(MapID::TamroHouse)), nullptr);
  EXPECT_EQ(dm->GetMap(999), nullptr);
}

TEST_F(CatalogTest, LoadStepRunsOnceAndLaterCatalogsDestroyThemselves) {
  int loaded = 0;
  DataModel::TemplatesLoaded().Subscribe([&] { ++loaded; });
  DataModel* first = StartCatalog();
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(DataModel::isTemplatesLoaded());
  EXPECT_EQ(DataModel::instance(), first);
  EXPECT_TRUE(first->gameObject()->dontDestroyOnLoad());
  EXPECT_TRUE(DataModel::isAndroid());
  EXPECT_FALSE(DataModel::isIOS());

  DataModel* second = AddCatalog([](DataModel& d) { d.presetContent = SmallCatalog(); });
  // The weak reference lets the test see that the object is gone. The raw pointer must not be used
  // after the frames have run.
  Ref<DataModel> secondRef(second);
  device_.RunFrames(3);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(DataModel::instance(), first);
  // Calling the load step again on a loaded catalog must not raise the event a second time.
  first->UpdateInventoryItemsList();
  EXPECT_EQ(loaded, 1);
}

TEST_F(CatalogTest, LoadStepWaitsOneFrameAfterStart) {
  int loaded = 0;
  DataModel::TemplatesLoaded().Subscribe([&] { ++loaded; });
  AddCatalog([](DataModel& d) { d.presetContent = SmallCatalog(); });
  // The first tick only starts the component; the load step and its event come with the second.
  device_.Tick();
  EXPECT_EQ(loaded, 0);
  device_.Tick();
  EXPECT_EQ(loaded, 1);
}

TEST_F(CatalogTest, FirstLaunchSelectsTheDefaultCharacterOnce) {
  StartCatalog();
  EXPECT_EQ(StorageController::SelectedPlayer(), "skin_default");
  EXPECT_FALSE(StorageController::IsFirstLaunch());
  // The stored 1 means that the first launch has been dealt with, the reverse of what the key's
  // name suggests.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::IsFirstLaunch), 1);
}

TEST_F(CatalogTest, InventoryItemsAreNumberedPerCategory) {
  DataModel* dm = StartCatalog();
  for (const InventoryCategory& c : dm->InventoryCategories)
    for (size_t i = 0; i < c.items.size(); ++i) {
      // An item's id is its position in its own category, so it is unique only together with
      // categoryId, and reordering the items changes it.
      EXPECT_EQ(c.items[i]->id, i);
      EXPECT_EQ(c.items[i]->categoryId, c.id);
      EXPECT_EQ(c.items[i]->category, c.categoryType);
    }
}

TEST_F(CatalogTest, LookupsFindWhatTheCatalogHoldsAndNothingElse) {
  DataModel* dm = StartCatalog();
  // An empty id gives the default character, while an unknown one gives null.
  EXPECT_EQ(dm->GetPlayerId("")->shopId(), "skin_default");
  EXPECT_EQ(dm->GetPlayerId("skin_gold")->shopId(), "skin_gold");
  EXPECT_EQ(dm->GetPlayerId("skin_missing"), nullptr);
  EXPECT_EQ(dm->GetWeaponById("rifle")->shopId(), "rifle");
  EXPECT_EQ(dm->GetWeaponById("axe"), nullptr);
  EXPECT_EQ(dm->WeaponIndexById("pistol"), 0);
  EXPECT_EQ(dm->WeaponIndexById("bow"), 2);
  // An unknown weapon gives the number of weapons, here 3, and not -1. Callers must compare with
  // the list size before they use the index.
  EXPECT_EQ(dm->WeaponIndexById("axe"), 3);
  EXPECT_EQ(dm->GetGunConfig("rifle")->damage(), 11);
  EXPECT_EQ(dm->GetGunConfig("axe"), nullptr);
  EXPECT_EQ(dm->BodyguardTemplateName("guard_boxer"), "Bodyguard_Boxer");
  EXPECT_EQ(dm->BodyguardTemplateName("guard_none"), "");
  EXPECT_EQ(dm->GetPetByShopId("pet_dog", InventoryCategoryType::Pets)->templateName, "PetsB");
  // The search stays within the given category, so an id that exists under Pets isn't found under
  // Props.
  EXPECT_EQ(dm->GetPetByShopId("pet_dog", InventoryCategoryType::Props), nullptr);
  EXPECT_EQ(dm->GetInvObjectByShopId("pet_dog")->templateName, "PetsB");
  EXPECT_EQ(dm->GetInvObjectByShopId(""), nullptr);  // items without a descriptor never match
  EXPECT_EQ(dm->GetInvCategory(InventoryCategoryType::Food), nullptr);
  EXPECT_EQ(dm->GetWheelByType(WheelType::WheelMonster), nullptr);
  // Compares addresses: the lookup hands out the catalog's own descriptor, not a copy.
  EXPECT_EQ(dm->FindShopItem("pet_dog"), dm->InventoryCategories[1].items[1]->shop());
}

TEST_F(CatalogTest, TeamColoursAndIcons) {
  DataModel* dm = StartCatalog();
  EXPECT_EQ(dm->TeamColor(TeamID::TeamA), dm->teamA_Color);
  EXPECT_EQ(dm->TeamColor(TeamID::TeamB), dm->teamB_Color);
  // No team, or a value outside the enum, gives opaque white instead of an error.
  EXPECT_EQ(dm->TeamColor(TeamID::None), Color(1, 1, 1, 1));
  EXPECT_EQ(dm->TeamColor(static_cast<TeamID>(7)), Color(1, 1, 1, 1));
  EXPECT_EQ(dm->TeamIcon(TeamID::TeamB), "b");
  EXPECT_EQ(dm->TeamIcon(TeamID::None), "");
}

TEST_F(CatalogTest, BoughtWeaponsAndLocks) {
  DataModel* dm = StartCatalog();
  auto ids = [&] {
    std::vector<std::string> out;
    for (WeaponTemplate* w : dm->GetBoughtWeapons()) out.push_back(w->shopId());
    return out;
  };
  // The pistol is listed because it is free, without a stored mark. Bought weapons come in catalog
  // order, so the bow follows it and the unbought rifle is left out.
  EXPECT_EQ(ids(), std::vector<std::string>{"pistol"});
  dm->GetWeaponById("bow")->shop()->SetIsBought(true);
  EXPECT_EQ(ids(), (std::vector<std::string>{"pistol", "bow"}));
  EXPECT_EQ(PlayerPrefs::GetInt("bow_"), 1);

  ShopItem* rifle = dm->GetWeaponById("rifle")->shop();
  rifle->openingLevel = 3;
  PlayerPrefs::SetInt(PrefKeys::PlayerExp, 40);  // level 2
  EXPECT_TRUE(rifle->IsLocked());
  PlayerPrefs::SetInt(PrefKeys::PlayerExp, 41);  // level 3
  EXPECT_FALSE(rifle->IsLocked());
  // Even at level 1, below the opening level of 3, an item that is already bought isn't locked.
  PlayerPrefs::SetInt(PrefKeys::PlayerExp, 0);
  rifle->SetIsBought(true);
  EXPECT_FALSE(rifle->IsLocked());
}

}  // namespace
}  // namespace bf
