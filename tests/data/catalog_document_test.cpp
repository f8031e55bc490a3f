// The catalog document: the shipped one is accepted and makes a sane game, damaged ones are
// reported with file, path and reason and refused without harm.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "data/catalog_loader.h"
#include "data/preference_keys.h"
#include "data_fixture.h"

namespace bf {
namespace {

using Json = nlohmann::json;
using test::DataTest;

std::string ShippedPath() { return CatalogLoader::DefaultPath(); }

Json ShippedJson() {
  // If the file can't be opened, the stream gives no text and parse throws, which fails the
  // calling test.
  std::ifstream in(ShippedPath());
  return Json::parse(in);
}

std::string Describe(const std::vector<CatalogProblem>& problems) {
  std::string out;
  for (auto& p : problems) out += p.ToString() + "\n";
  return out;
}

class ShippedCatalog : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests may use c() without
    // checking the result again.
    result_ = CatalogLoader::LoadFile(ShippedPath());
    ASSERT_TRUE(result_.ok()) << Describe(result_.problems);
  }
  // Valid only after a successful load, since it dereferences the content. The reference lives as
  // long as result_.
  const CatalogContent& c() const { return *result_.content; }
  CatalogLoadResult result_;
};

TEST_F(ShippedCatalog, HoldsEveryKindOfContent) {
  EXPECT_GE(c().Players.size(), 8u);
  for (auto* slot : {&c().Hats, &c().Eyes, &c().Smiles, &c().Shoes}) {
    EXPECT_GE(slot->size(), 6u);
    int free = 0;
    // The flag adds 0 or 1, so this counts the free pieces of the slot. Each clothing slot needs
    // at least one.
    for (auto& piece : *slot) free += piece->shop()->isFreeGood;
    EXPECT_GE(free, 1);
  }
  EXPECT_GE(c().Weapons.size(), 16u);
  EXPECT_EQ(c().InventoryCategories.size(), 8u);
  EXPECT_EQ(c().Maps.size(), 8u);
  EXPECT_FALSE(c().Wheels.empty());
  EXPECT_FALSE(c().Bodyguards.empty());
  EXPECT_FALSE(c().gameUrlAndroid.empty());
  EXPECT_FALSE(c().gameUrlIOS.empty());
  EXPECT_NE(c().teamA_Color, c().teamB_Color);
}

TEST_F(ShippedCatalog, DefaultCharacterAndStarterWeaponAreFree) {
  EXPECT_TRUE(c().Players[0]->shop()->isFreeGood);
  // Both conditions must hold for the same weapon; a free weapon of another class doesn't count.
  bool freeGun = false;
  for (auto& w : c().Weapons)
    freeGun = freeGun || (w->shop()->isFreeGood && w->weaponClass == WeaponClass::Gun);
  EXPECT_TRUE(freeGun);
}

TEST_F(ShippedCatalog, WeaponsCoverEveryFamilyAndProjectile) {
  std::set<std::string> scripts;
  std::set<BulletType> bullets;
  std::set<WeaponMenuCategory> tabs;
  for (auto& w : c().Weapons) {
    scripts.insert(w->script);
    tabs.insert(w->weaponMenuCategory);
  }
  // Bullet types come from the gunInfos list and not from the weapons, so a gun configuration
  // counts even if no shop weapon uses it. Each one also needs at least one parameter set.
  for (auto& holder : c().gunInfos) {
    bullets.insert(holder.gunInfo.bulletType);
    EXPECT_FALSE(holder.gunInfo.gunParams.empty()) << holder.gunInfo.gunId;
  }
  for (const char* family :
       {"BaseWeaponScript", "SniperRifle", "GrenadeGun", "SyncShootGun", "ArmGrenadeLauncher", "MiniRPG",
        "FlameThrowerGun", "BaseMeleeWeapon", "Bow", "Chainsaw", "BoxingGloves"})
    EXPECT_TRUE(scripts.count(family)) << family;
  // Checks that these types are present; further types in the catalog are allowed.
  for (BulletType b : {BulletType::GunBullet, BulletType::Missile_1, BulletType::Grenade, BulletType::Arrow,
                       BulletType::BlasterBullet, BulletType::GrenadeGunBullet})
    EXPECT_TRUE(bullets.count(b)) << EnumName(b);
  EXPECT_EQ(tabs.size(), 2u);  // both weapon tabs of the shop have entries
}

TEST_F(ShippedCatalog, ProgressionStartsWithinTheStartingCoins) {
  // At level 1 with the 10 starting coins there is something to buy in several tabs.
  int affordable = 0, sold = 0;
  // Entries without a shop descriptor and free ones are passed over, so sold counts only what
  // costs coins. An item at price 10 and level 1 is affordable; one at price 11, or one that opens
  // at level 2, is not.
  auto visit = [&](const CatalogTemplate& t) {
    const ShopItem* s = t.shop();
    if (!s || s->isFreeGood) return;
    ++sold;
    EXPECT_GT(s->price, 0) << s->id;
    EXPECT_GE(s->experience, 1) << s->id << ": a purchase earns experience";
    EXPECT_LE(s->openingLevel, 15) << s->id;
    if (s->price <= 10 && s->openingLevel <= 1) ++affordable;
  };
  for (auto* list : {&c().Hats, &c().Eyes, &c().Smiles, &c().Shoes})
    for (auto& t : *list) visit(*t);
  for (auto& t : c().Players) visit(*t);
  for (auto& t : c().Weapons) visit(*t);
  for (auto& t : c().Bodyguards) visit(*t);
  for (auto& cat : c().InventoryCategories)
    for (auto& t : cat.items) visit(*t);
  // Both totals run over all the lists together, not per tab.
  EXPECT_GE(affordable, 3);
  EXPECT_GT(sold, 50);
}

TEST_F(ShippedCatalog, IdsAreUniqueAndTheirPreferenceKeysNeverCollide) {
  // One set for every kind of content, so a hat and a weapon may not share an id either.
  std::set<std::string> ids;
  // Starts with the fixed keys, so an item whose derived key equals one of them fails just like
  // two items that share a key.
  std::set<std::string> keys(PrefKeys::Fixed.begin(), PrefKeys::Fixed.end());
  // insert returns false in second when the key is already there, which means that two owners
  // would write to the same preference.
  auto claim = [&](const std::string& key) { EXPECT_TRUE(keys.insert(key).second) << "key " << key; };
  auto visit = [&](const CatalogTemplate& t) {
    if (!t.shop()) return;
    EXPECT_TRUE(ids.insert(t.shopId()).second) << "duplicate id " << t.shopId();
    claim(PrefKeys::Bought(t.shopId()));
  };
  for (auto& t : c().Players) {
    visit(*t);
    // A character owns two keys, the bought mark and its selected gun. A weapon likewise owns its
    // bought mark and its ammo.
    claim(PrefKeys::SelectedGunOf(t->shopId()));
  }
  for (auto& t : c().Weapons) {
    visit(*t);
    claim(PrefKeys::WeaponAmmo(t->shopId()));
  }
  for (auto* list : {&c().Hats, &c().Eyes, &c().Smiles, &c().Shoes})
    for (auto& t : *list) visit(*t);
  for (auto& t : c().Bodyguards) visit(*t);
  // Declared outside the loop, so template names must be unique across all categories and not just
  // within one.
  std::set<std::string> templates;
  for (auto& cat : c().InventoryCategories)
    for (auto& t : cat.items) {
      visit(*t);
      EXPECT_TRUE(templates.insert(t->templateName).second) << "duplicate template " << t->templateName;
    }
  std::set<std::string> gunIds;
  for (auto& holder : c().gunInfos) EXPECT_TRUE(gunIds.insert(holder.gunInfo.gunId).second);
}

TEST_F(ShippedCatalog, MapsAreTheEightMapIdsAndEveryQuickPlayModeHasOne) {
  std::set<MapID> seen;
  for (const Map& m : c().Maps) seen.insert(m.mapID);
  // Duplicates collapse in the set, so a repeated map can't make up for a missing one.
  EXPECT_EQ(seen.size(), EnumNames<MapID>::values.size());
  // Looks at the compModes list of each map, not at its compatibility flags. A mode that no map
  // lists fails with its name.
  for (auto [mode, name] : EnumNames<GameMode>::values) {
    bool any = false;
    for (const Map& m : c().Maps)
      any = any || std::find(m.compModes.begin(), m.compModes.end(), mode) != m.compModes.end();
    EXPECT_TRUE(any) << name;
  }
}

TEST_F(ShippedCatalog, VehiclesCarryTheirDescriptors) {
  ASSERT_FALSE(c().Vehicles.empty());
  std::set<VehicleType> types;
  for (auto& cat : c().InventoryCategories)
    for (auto& t : cat.items)
      if (t->vehicle) {
        types.insert(t->vehicle->vehicleType);
        EXPECT_GT(t->vehicle->carInfo.maxSpeed, 0) << t->templateName;
        // The descriptor repeats the shop id of its item, and the two must stay equal.
        EXPECT_EQ(t->vehicle->carInfo.id, t->shopId());
      }
  EXPECT_EQ(types.size(), 5u);  // cars, bikes, helicopters, planes, horses
  bool zombie = false;
  for (auto& cat : c().InventoryCategories)
    for (auto& t : cat.items) zombie = zombie || t->kind == InventoryObjectKind::Zombie;
  EXPECT_TRUE(zombie);
}

// --- Damaged documents ---

struct Damage {
  const char* what;
  // Changes the document in place, so it must be given a copy.
  std::function<void(Json&)> apply;
  const char* path;    // where the problem must be reported
  const char* reason;  // a part of the reason
};

TEST(DamagedCatalog, EveryProblemIsReportedWithPathAndReason) {
  // Each entry breaks one rule and names where it must show up. When two entries clash, the later
  // one is blamed: eyes 3 takes the id of hats 0, and the path is /eyes/3/id. The indexes rely on
  // the order of the shipped catalog; erasing category 7, for example, removes Food only while
  // Food is the eighth. Reordering the catalog can therefore break this table.
  const std::vector<Damage> damages = {
      {"wrong type", [](Json& j) { j["players"][1]["price"] = "cheap"; }, "/players/1/price",
       "expected an integer"},
      {"negative price", [](Json& j) { j["hats"][2]["price"] = -5; }, "/hats/2/price", "out of range"},
      {"missing field", [](Json& j) { j["maps"][0].erase("name"); }, "/maps/0/name",
       "missing required field"},
      {"unknown field", [](Json& j) { j["weapons"][0]["pric"] = 3; }, "/weapons/0/pric", "unknown field"},
      {"unknown enum", [](Json& j) { j["weapons"][1]["gunInfo"]["bulletType"] = "Laser"; },
       "/weapons/1/gunInfo/bulletType", "unknown value \"Laser\""},
      {"unknown weapon class", [](Json& j) { j["weapons"][2]["script"] = "LaserGun"; }, "/weapons/2/script",
       "unknown weapon class \"LaserGun\""},
      {"duplicate id", [](Json& j) { j["eyes"][3]["id"] = j["hats"][0]["id"]; }, "/eyes/3/id",
       "duplicate id"},
      {"key collision", [](Json& j) { j["weapons"][1]["id"] = "Currency"; }, "/weapons/1",
       "preference key \"Currency\" is also used by"},
      {"weapon id as another key",
       [](Json& j) { j["weapons"][2]["id"] = j["players"][0]["id"].get<std::string>() + "_gun"; },
       "/weapons/2", "also used by"},
      {"no parameter sets", [](Json& j) { j["weapons"][3]["gunInfo"]["gunParams"] = Json::array(); },
       "/weapons/3/gunInfo/gunParams", "at least one"},
      {"bad colour", [](Json& j) { j["teams"]["teamA"]["color"] = "red"; }, "/teams/teamA/color", "colour"},
      {"duplicate map", [](Json& j) { j["maps"][1]["mapID"] = j["maps"][0]["mapID"]; }, "/maps/1/mapID",
       "duplicate map"},
      {"mode without map",
       [](Json& j) {
         // The flag is cleared on all maps, because one compatible map left over would still
         // satisfy the mode. The problem belongs to no single map, so it is reported at /maps.
         for (auto& m : j["maps"]) m["BattleRoyale_TeamsCompatible"] = false;
       },
       "/maps", "BattleRoyaleTeams"},
      {"dangling vehicle", [](Json& j) { j["vehicles"][0] = "car_missing"; }, "/vehicles/0", "not a vehicle"},
      {"paid default",
       [](Json& j) {
         // Price and flag change together, so the character is a plain paid item and what is wrong
         // is only its place as the default.
         j["players"][0]["isFreeGood"] = false;
         j["players"][0]["price"] = 5;
       },
       "/players/0", "must be free"},
      {"missing category", [](Json& j) { j["inventoryCategories"].erase(7); }, "/inventoryCategories",
       "missing category Food"},
      {"bad id text", [](Json& j) { j["shoes"][0]["id"] = "../../etc"; }, "/shoes/0/id", "must be 1-64"},
  };
  const Json shipped = ShippedJson();
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // A new copy for each case, so damage from one case doesn't carry over into the next.
    Json doc = shipped;
    d.apply(doc);
    // Goes back to text, so that the loader parses it as it would a file. The second argument is
    // the file name that the problems must carry.
    CatalogLoadResult r = CatalogLoader::LoadText(doc.dump(), "broken.json");
    EXPECT_FALSE(r.ok());
    bool found = false;
    // File and path must match exactly, the reason only in part. Other problems may be reported
    // beside the expected one.
    for (const CatalogProblem& p : r.problems)
      found = found ||
              (p.file == "broken.json" && p.path == d.path && p.reason.find(d.reason) != std::string::npos);
    EXPECT_TRUE(found) << Describe(r.problems);
  }
}

TEST(DamagedCatalog, AllProblemsOfOneDocumentAreReportedTogether) {
  Json doc = ShippedJson();
  // Three unrelated mistakes in three sections: text for a number, a fraction for an integer and
  // an unknown enum name. Exactly three problems are expected, so the loader may neither stop at
  // the first nor add follow-up reports.
  doc["players"][1]["price"] = "x";
  doc["maps"][2]["order"] = 1.5;
  doc["wheels"][0]["type"] = "Square";
  CatalogLoadResult r = CatalogLoader::LoadText(doc.dump(), "broken.json");
  EXPECT_EQ(r.problems.size(), 3u) << Describe(r.problems);
}

TEST(DamagedCatalog, TextThatIsNotACatalogIsRefused) {
  // Covers empty text, cut-off JSON, a root that is an array or null, a section of the wrong type
  // and bytes that aren't valid UTF-8. An escaping exception would fail the test too: bad input
  // has to come back as a result with problems.
  for (const char* text : {"", "{", "[1, 2]", "null", "{\"players\": 5}", "\xff\xfe"}) {
    CatalogLoadResult r = CatalogLoader::LoadText(text, "junk.json");
    EXPECT_FALSE(r.ok()) << text;
    EXPECT_FALSE(r.problems.empty()) << text;
  }
  CatalogLoadResult missing = CatalogLoader::LoadFile("/nonexistent/catalog.json");
  ASSERT_EQ(missing.problems.size(), 1u);
  // The printed form is file, path and reason, joined by colons. A problem with the whole file
  // uses the root path "/".
  EXPECT_EQ(missing.problems[0].ToString(), "/nonexistent/catalog.json:/: cannot open the file");
}

class RefusedCatalog : public DataTest {};

TEST_F(RefusedCatalog, GameKeepsRunningWithAnEmptyCatalog) {
  std::string file = ::testing::TempDir() + "bf_broken_catalog.json";
  {
    Json doc = ShippedJson();
    doc["weapons"][0]["gunInfo"].erase("gunParams");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the catalog component opens it.
    std::ofstream(file) << doc.dump();
  }
  int loaded = 0;
  // Subscribed before the catalog exists, so the event can't be missed.
  DataModel::TemplatesLoaded().Subscribe([&] { ++loaded; });
  // The path is set through the configure callback, which AddCatalog runs before the component's
  // creation hook.
  DataModel* dm = AddCatalog([&](DataModel& d) { d.catalogPath = file; });
  device_.RunFrames(3);
  EXPECT_FALSE(dm->catalogAccepted());
  ASSERT_EQ(dm->catalogProblems.size(), 1u);
  EXPECT_EQ(dm->catalogProblems[0].path, "/weapons/0/gunInfo/gunParams");
  EXPECT_EQ(loaded, 1);  // the loading overlay still lifts
  // From here on, the lookups must cope with empty lists and answer null or nullopt. Even the
  // empty id, which otherwise gives the default character, finds nothing.
  EXPECT_TRUE(dm->Players.empty());
  EXPECT_EQ(dm->GetPlayerId(""), nullptr);
  EXPECT_EQ(dm->GetRandomMap(GameMode::PvP), std::nullopt);
  EXPECT_EQ(dm->GetWheelByType(WheelType::Wheel1), nullptr);
  EXPECT_TRUE(StorageController::IsFirstLaunch());  // nothing to select yet
  std::remove(file.c_str());
}

TEST_F(RefusedCatalog, ShippedCatalogLoadsIntoTheComponent) {
  DataModel* dm = AddCatalog();
  device_.RunFrames(2);
  ASSERT_TRUE(dm->catalogAccepted()) << Describe(dm->catalogProblems);
  // The dictionaries must hold as many entries as the lists; an entry lost on the way would make
  // them smaller.
  EXPECT_EQ(dm->WeaponsDic.size(), dm->Weapons.size());
  EXPECT_EQ(dm->VehiclesDic.size(), dm->Vehicles.size());
  for (auto& w : dm->Weapons) {
    GunInfo* info = dm->GetGunConfig(w->shopId());
    ASSERT_NE(info, nullptr) << w->shopId();
    // Price and free flag exist both in the gun configuration and in the shop item, and the loaded
    // catalog must keep them equal.
    EXPECT_EQ(info->price, w->shop()->price);
    EXPECT_EQ(info->isFreeItem, w->shop()->isFreeGood);
  }
  for (auto& cat : dm->InventoryCategories)
    for (auto& item : cat.items) {
      // An empty gunId means that the vehicle has no gun, so there is nothing to look up.
      if (item->vehicle && !item->vehicle->gunId.empty()) {
        EXPECT_NE(dm->GetGunConfig(item->vehicle->gunId), nullptr);
      }
    }
  // Compares neighbours from index 1, so the order must fall or stay equal. An empty or
  // single-entry list passes.
  for (size_t i = 1; i < dm->Maps.size(); ++i) EXPECT_GE(dm->Maps[i - 1].order, dm->Maps[i].order);
  EXPECT_NE(dm->GetInvCategory(InventoryCategoryType::Pets), nullptr);
}

}  // namespace
}  // namespace bf
