/*
 * Tests the map loader from both sides: the shipped maps must load and agree with the catalog, and
 * damaged documents must be refused with a problem at the right path. LoadFile starts from a file
 * and Parse from text; both return an empty result on refusal and put the reasons in the caller's
 * ProblemList. Most damage starts from SmallMap, a valid document built in code, so a change to
 * its points or objects can alter what the damage cases prove. The object table is tested at the
 * end in the same way.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "content/map_loader.h"
#include "content/map_object_table.h"
#include "content/map_rules.h"
#include "content_test_util.h"

namespace bf::content {
namespace {

using nlohmann::json;
using test::Assets;
using test::ReadJson;

// Gives the template names that the loader checks placed objects against. It uses EXPECT because
// gtest's ASSERT macros cannot be used in a function that returns a value; a failed load is
// recorded and yields an empty set.
std::set<std::string> KnownTemplates() {
  ProblemList problems;
  auto table = MapObjectTable::LoadFile(Assets() + "/templates/map_objects.json", problems);
  EXPECT_TRUE(table) << (problems.empty() ? "" : problems.items()[0].ToString());
  return table ? table->Names() : std::set<std::string>{};
}

// Puts each problem on its own line for failure messages.
std::string Describe(const ProblemList& problems) {
  std::string out;
  for (const auto& p : problems.items()) out += p.ToString() + "\n";
  return out;
}

TEST(MapLoader, EveryMapLoadsWithItsRules) {
  std::set<std::string> known = KnownTemplates();
  for (const char* id : names::MAP_IDS) {
    ProblemList problems;
    // The file is found by the registry's id, and the mapID inside it must be the same one, which
    // the check below confirms.
    auto doc = MapLoader::LoadFile(Assets() + "/maps/" + id + ".json", problems, {&known, true});
    ASSERT_TRUE(doc) << Describe(problems);
    EXPECT_EQ(doc->mapID, id);
    EXPECT_TRUE(doc->hiddenPoint);
    EXPECT_GT(doc->geometry.size(), 50u) << id << " looks empty";
  }
}

// The catalog's map flags decide which modes list a map; the scene must hold what they need.
TEST(MapLoader, CatalogFlagsMatchTheModesEachMapOffers) {
  json catalog = ReadJson("catalog.json");
  const std::pair<const char*, Mode> flags[] = {{"PvPCompatible", Mode::PvP},
                                                {"teamFightCompatible", Mode::TeamFight},
                                                {"BattleRoyale_PvPCompatible", Mode::BattleRoyalePvP},
                                                {"BattleRoyale_TeamsCompatible", Mode::BattleRoyaleTeams},
                                                {"Sandbox_TeamsCompatible", Mode::Sandbox}};
  // The loop visits catalog entries only, so the count is what notices a registered map that the
  // catalog leaves out.
  ASSERT_EQ(catalog["maps"].size(), names::MAP_IDS.size());
  for (const auto& map : catalog["maps"]) {
    std::string id = map["mapID"];
    ProblemList problems;
    auto doc = MapLoader::LoadFile(Assets() + "/maps/" + id + ".json", problems);
    ASSERT_TRUE(doc) << Describe(problems);
    // A flag missing from the catalog entry counts as false, so the map must then not offer that
    // mode.
    for (auto [flag, mode] : flags)
      EXPECT_EQ(map.value(flag, false), doc->Offers(static_cast<int>(mode))) << id << " " << flag;
    // Mode names become indices to match the document's own list; comparing as sets leaves order
    // out of it.
    std::set<int> compModes;
    for (const auto& m : map["compModes"])
      compModes.insert(names::IndexOf(names::GAME_MODES, m.get<std::string>()));
    EXPECT_EQ(compModes, std::set<int>(doc->modes.begin(), doc->modes.end())) << id;
  }
}

TEST(MapLoader, PointCountsFillFullRooms) {
  for (const char* id : names::MAP_IDS) {
    ProblemList problems;
    auto doc = MapLoader::LoadFile(Assets() + "/maps/" + id + ".json", problems);
    ASSERT_TRUE(doc) << Describe(problems);
    auto count = [&](PointSet s) { return static_cast<int>(doc->Points(s).size()); };
    EXPECT_GE(count(PointSet::General), 10) << id;
    EXPECT_GE(count(PointSet::TeamA), 10) << id;
    EXPECT_GE(count(PointSet::TeamB), 10) << id;
    EXPECT_GE(count(PointSet::Zombies), MIN_ZOMBIE_POINTS) << id;
    // Battle royale waiting points are required only of maps that offer the team mode, since other
    // maps may have none.
    if (doc->Offers(static_cast<int>(Mode::BattleRoyaleTeams))) {
      EXPECT_GE(count(PointSet::BattleRoyaleTeamA), 14) << id;
      EXPECT_GE(count(PointSet::BattleRoyaleTeamB), 14) << id;
    }
    if (doc->Offers(static_cast<int>(Mode::CaptureFlag))) {
      // Exactly one flag for each of the teams 1 and 2; a second flag for a team is as wrong as a
      // missing one.
      EXPECT_EQ(doc->CountObjects(FLAG_TEMPLATE, 1), 1) << id;
      EXPECT_EQ(doc->CountObjects(FLAG_TEMPLATE, 2), 1) << id;
    }
  }
}

// A small valid document; each damage case below breaks one thing in it.
json SmallMap() {
  // In this json library a braced list made up wholly of pairs that start with a string becomes an
  // object, and other lists become arrays. The extra braces around geometry and triggers are
  // therefore needed to make arrays of one object. The floor is centred at -0.5 and 1 thick, so
  // its top is at height 0, where the points stand.
  json doc = {
      {"format", 1},
      {"mapID", "Yard"},
      {"modes", {"PvP", "TeamFight", "ZombieSurvival", "CaptureFlag"}},
      {"palette", {{"grass", "#33AA33"}}},
      {"view", {{"position", {0, 10, -10}}, {"lookAt", {0, 0, 0}}}},
      {"geometry", {{{"shape", "box"}, {"pos", {0, -0.5, 0}}, {"size", {80, 1, 80}}, {"color", "grass"}}}},
      {"triggers", {{{"tag", "Climb"}, {"pos", {0, 2, 0}}, {"size", {1, 4, 1}}}}},
      {"objects",
       {{{"template", "Flag"}, {"pos", {-5, 0, 0}}, {"team", "TeamA"}},
        {{"template", "Flag"}, {"pos", {5, 0, 0}}, {"team", "TeamB"}},
        {{"template", "FlagPoint"}, {"pos", {-8, 0, 0}}, {"team", "TeamA"}},
        {{"template", "FlagPoint"}, {"pos", {8, 0, 0}}, {"team", "TeamB"}}}},
      {"arena", {{"maxInvObjectsCount", 50}}}};
  json points = json::object();
  // Lays n points 2 apart along x from -20, all at height 0. Index 3 lands at 3 * 2 - 20 = -14,
  // which the wall case below relies on.
  auto row = [](float z, int n) {
    json list = json::array();
    for (int i = 0; i < n; ++i) list.push_back({i * 2.0 - 20, 0, z});
    return list;
  };
  points["general"] = row(0, 10);
  // Ten points each, and the damage cases count on there being none to spare: erasing one from
  // teamA must make it too short.
  points["teamA"] = row(-10, 10);
  points["teamB"] = row(10, 10);
  points["zombies"] = row(20, 4);
  points["bonus"] = row(-20, 6);
  // The hidden point is a single position, not a list of them.
  points["hidden"] = {0, 0, 30};
  doc["points"] = points;
  return doc;
}

// One change to a fresh SmallMap and the path at which the loader must report it.
struct DamageCase {
  const char* name;
  std::function<void(json&)> damage;
  const char* path;  // a problem must point here
};

TEST(MapLoader, DamagedDocumentsAreReportedAndRefused) {
  std::set<std::string> known = KnownTemplates();
  const DamageCase cases[] = {
      {"unknown shape", [](json& d) { d["geometry"][0]["shape"] = "donut"; }, "/geometry/0/shape"},
      {"colour not in palette", [](json& d) { d["geometry"][0]["color"] = "lava"; }, "/geometry/0/color"},
      {"flat box",
       [](json& d) {
         // A height of zero leaves the box without volume.
         d["geometry"][0]["size"] = {4, 0, 4};
       },
       "/geometry/0/size"},
      {"misspelt key",
       [](json& d) {
         // The misspelling is deliberate: the valid pos stays in place, so the refusal comes from
         // the unknown key alone.
         d["geometry"][0]["postion"] = {0, 0, 0};
       },
       "/geometry/0/postion"},
      {"huge number", [](json& d) { d["geometry"][0]["pos"][1] = 1e12; }, "/geometry/0/pos/1"},
      {"vector of two",
       [](json& d) {
         d["view"]["lookAt"] = {1, 2};
       },
       "/view/lookAt"},
      {"unknown map", [](json& d) { d["mapID"] = "Moon"; }, "/mapID"},
      {"unknown mode", [](json& d) { d["modes"].push_back("Tag"); }, "/modes/4"},
      {"mode twice", [](json& d) { d["modes"].push_back("PvP"); }, "/modes/4"},
      {"bad colour text", [](json& d) { d["palette"]["grass"] = "green"; }, "/palette/grass"},
      {"unknown tag", [](json& d) { d["triggers"][0]["tag"] = "Clmb"; }, "/triggers/0/tag"},
      {"unknown team", [](json& d) { d["objects"][0]["team"] = "TeamC"; }, "/objects/0/team"},
      {"unknown template", [](json& d) { d["objects"][0]["template"] = "Spaceship"; }, "/objects/0/template"},
      {"limit out of range", [](json& d) { d["arena"]["maxVehiclesCount"] = -1; }, "/arena/maxVehiclesCount"},
      {"unknown category", [](json& d) { d["arena"]["allowedInvCategories"] = {"Rockets"}; },
       "/arena/allowedInvCategories/0"},
      {"format from the future", [](json& d) { d["format"] = 2; }, "/format"},
      {"no hidden point", [](json& d) { d["points"].erase("hidden"); }, "/points/hidden"},
      {"team points short", [](json& d) { d["points"]["teamA"].erase(9); }, "/points/teamA"},
      {"no zombie points", [](json& d) { d["points"].erase("zombies"); }, "/points/zombies"},
      {"battle royale without waiting points", [](json& d) { d["modes"].push_back("BattleRoyaleTeams"); },
       "/points/battleRoyaleTeamA"},
      {"point in the air", [](json& d) { d["points"]["general"][3][1] = 9; }, "/points/general/3"},
      {"point inside a wall",
       [](json& d) {
         // The wall spans x from -14.5 to -13.5 and z from -0.5 to 0.5, so it encloses general
         // point 3 at x -14, z 0, and none of its neighbours 2 units away.
         d["geometry"].push_back(
             {{"shape", "box"}, {"pos", {-14, 1, 0}}, {"size", {1, 2, 1}}, {"color", "grass"}});
       },
       "/points/general/3"},
      {"points on top of each other", [](json& d) { d["points"]["teamB"][1] = d["points"]["teamB"][0]; },
       "/points/teamB/1"},
      {"no climbing", [](json& d) { d["triggers"] = json::array(); }, "/triggers"},
      {"capture the flag without a flag", [](json& d) { d["objects"].erase(1); }, "/objects"},
      {"not offering capture the flag",
       [](json& d) {
         // Each name left is a valid mode, but TeamFight and CaptureFlag are gone, so the problem
         // belongs to the list and not to one entry.
         d["modes"] = {"PvP", "ZombieSurvival"};
       },
       "/modes"},
  };
  {
    // The undamaged document must pass with the same options, or the refusals below would prove
    // nothing about the damage.
    ProblemList problems("small.json");
    ASSERT_TRUE(MapLoader::Parse(SmallMap().dump(), problems, {&known, true})) << Describe(problems);
  }
  for (const auto& c : cases) {
    // Each case gets its own document, so damage never adds up from one case to the next.
    json doc = SmallMap();
    c.damage(doc);
    ProblemList problems("small.json");
    EXPECT_FALSE(MapLoader::Parse(doc.dump(), problems, {&known, true})) << c.name;
    // Refusal alone is not enough, since a document could be refused for an unrelated reason; the
    // expected path must be among the problems.
    EXPECT_TRUE(problems.Mentions(c.path)) << c.name << " reported:\n" << Describe(problems);
    for (const auto& p : problems.items()) EXPECT_EQ(p.file, "small.json");
  }
}

TEST(MapLoader, EveryProblemOfADocumentIsReported) {
  json doc = SmallMap();
  // Three faults in separate sections: an unknown name, a number in place of text and text in
  // place of a vector. All three must be reported, so the loader may not stop at the first.
  doc["geometry"][0]["shape"] = "donut";
  doc["mapID"] = 7;
  doc["triggers"][0]["size"] = "big";
  ProblemList problems("x.json");
  EXPECT_FALSE(MapLoader::Parse(doc.dump(), problems));
  EXPECT_TRUE(problems.Mentions("/geometry/0/shape"));
  EXPECT_TRUE(problems.Mentions("/mapID"));
  EXPECT_TRUE(problems.Mentions("/triggers/0/size"));
}

TEST(MapLoader, BrokenTextIsRefusedWithoutCrashing) {
  std::string text = test::ReadText(Assets() + "/maps/Selo.json");
  // ReadText gives an empty string when the file cannot be opened. The cuts below would then have
  // nothing to cut, and size() - 3 would wrap round to a huge number.
  ASSERT_FALSE(text.empty());
  // The cuts run from no text at all to a document short of its last three characters, enough to
  // lose the closing brace even when a line break follows it.
  for (size_t cut : {size_t(0), size_t(1), text.size() / 3, text.size() / 2, text.size() - 3}) {
    ProblemList problems("Selo.json");
    EXPECT_FALSE(MapLoader::Parse(text.substr(0, cut), problems)) << cut;
    EXPECT_FALSE(problems.empty());
  }
  // These are all well-formed JSON, so parsing succeeds and the refusal has to come from checking
  // types: four roots that are not objects, then two objects with a wrong or incomplete section.
  for (const char* junk : {"[]", "null", "42", "\"map\"", "{\"geometry\": {}}", "{\"points\": [1]}"}) {
    ProblemList problems("junk.json");
    EXPECT_FALSE(MapLoader::Parse(junk, problems)) << junk;
    EXPECT_FALSE(problems.empty()) << junk;
  }
  // A file that does not exist must also leave a problem, not just an empty result.
  ProblemList missing;
  EXPECT_FALSE(MapLoader::LoadFile(Assets() + "/maps/NoSuchMap.json", missing));
  EXPECT_FALSE(missing.empty());
}

TEST(MapObjectTable, ReportsUnknownModelsAndFamilies) {
  ProblemList problems("objects.json");
  // Each template has one wrong value. B and C share the model barrel, so their problems must come
  // from the family and the colour.
  EXPECT_FALSE(MapObjectTable::Parse(
      R"({"format": 1, "templates": {"A": {"model": "spaceship"}, "B": {"family": "robot", "model": "barrel"},
          "C": {"model": "barrel", "color": "plaid"}}})",
      problems));
  EXPECT_TRUE(problems.Mentions("/templates/A/model"));
  EXPECT_TRUE(problems.Mentions("/templates/B/family"));
  EXPECT_TRUE(problems.Mentions("/templates/C/color"));
}

// Stand-in models of vehicles and pets placed on maps come from the catalog's own entries.
TEST(MapObjectTable, VehiclesAndPetsAreCatalogTemplates) {
  json catalog = ReadJson("catalog.json");
  std::map<std::string, std::string> catalogModels;
  // Gathers the model of each catalog item under its template name, across all categories.
  for (const auto& cat : catalog["inventoryCategories"])
    for (const auto& item : cat["items"]) catalogModels[item["template"]] = item["model"];
  ProblemList problems;
  auto table = MapObjectTable::LoadFile(Assets() + "/templates/map_objects.json", problems);
  ASSERT_TRUE(table);
  for (const auto& [name, entry] : table->entries()) {
    // A vehicle must be in the catalog. Other entries are compared only when the catalog happens
    // to have their name, so plain map objects such as flags may be absent from it.
    if (entry.family == ModelFamily::Vehicle || catalogModels.count(name)) {
      ASSERT_TRUE(catalogModels.count(name)) << name << " is not a catalog template";
      EXPECT_EQ(catalogModels[name], entry.model) << name;
    }
  }
}

}  // namespace
}  // namespace bf::content
