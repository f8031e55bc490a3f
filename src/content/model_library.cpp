/*
 * Maps a model family and name to a style and a builder function, and runs that builder on a root
 * object. The tables are filled once, on first use, and Exists, Names and Build all read them, so
 * a name that passes the check can also be built. Build copies the caller's parameters, puts the
 * entry's style in and hands them to the builder, which passes them on to the body, clothing,
 * weapon, vehicle or prop code. Several names may share one builder and style.
 */
#include "content/model_library.h"

#include <functional>
#include <map>

#include "content/character_model.h"
#include "content/model_kit.h"
#include "content/palette.h"
#include "content/prop_model.h"
#include "content/vehicle_model.h"
#include "content/weapon_model.h"

namespace bf::content {

namespace {

using F = ModelFamily;
using K = ShapeKind;
// Builds one model: root, params (with the entry's style applied), item name.
using Builder = std::function<void(GameObject&, const ModelParams&, const std::string&)>;

// The style is kept beside the builder because Build writes it into the parameters before the
// call; weapon, wheel and prop builders pick their shape from it alone.
struct Entry {
  std::string style;
  Builder build;
};

// Skin details sit on the head or body, outside the clothing slots, so worn items still fit.
void SkinDetails(GameObject& root, const std::string& variant, const ModelParams& p) {
  // The details hang on parts found by name, so the body has to be built first. Without a head or
  // top body nothing is added.
  GameObject* head = FindDeep(root, character_parts::HEAD);
  GameObject* top = FindDeep(root, character_parts::TOP_BODY);
  if (!head || !top) return;
  // An empty or unknown variant matches no branch and leaves the plain body, which is what the
  // basic species rely on.
  if (variant == "ninja") {
    AddPart(*head, "Headband", {K::Cylinder, {0, 0.12f, 0}, {0.84f, 0.1f, 0.8f}, p.accent});
    AddPart(*head, "Mask", {K::Box, {0, -0.14f, 0.28f}, {0.6f, 0.22f, 0.25f}, palette::Ink});
  } else if (variant == "cyber") {
    AddPart(*top, "Stripe", {K::Box, {0, 0.25f, 0.34f}, {0.1f, 0.6f, 0.06f}, p.accent});
    AddPart(*head, "Implant", {K::Sphere, {0.38f, 0.05f, 0}, {0.12f, 0.12f, 0.12f}, palette::Cyan});
  } else if (variant == "pirate") {
    AddPart(*head, "Patch",
            {K::Cylinder, {0.15f, 0.1f, 0.36f}, {0.16f, 0.03f, 0.16f}, palette::Ink, {90, 0, 0}});
    AddPart(*top, "Sash", {K::Box, {0, 0.0f, 0.0f}, {0.9f, 0.12f, 0.76f}, p.accent, {0, 0, 20}});
  } else if (variant == "soldier") {
    AddPart(*top, "Vest", {K::Box, {0, 0.22f, 0.05f}, {0.8f, 0.5f, 0.68f}, p.accent});
  } else if (variant == "king") {
    AddPart(*top, "Cape", {K::Box, {0, 0.1f, -0.38f}, {0.9f, 1.1f, 0.06f}, p.accent, {10, 0, 0}});
  } else if (variant == "boxer") {
    // The glove is a child of the hand, so 1.6 is relative to the hand's own scale. A body without
    // one of these hands just goes without that glove.
    for (const char* hand : {"LeftArmHand", "RightArmHand"})
      if (GameObject* h = FindDeep(root, hand))
        AddPart(*h, "Glove", {K::Sphere, {0, 0, 0}, {1.6f, 1.6f, 1.8f}, palette::Tomato});
  }
}

// The lambda captures copies of both strings, because it is stored in the tables and runs long
// after this call has returned. The species overrides whatever style comes in, and the details go
// on after the body they attach to.
Builder Character(const std::string& species, const std::string& variant = {}) {
  return [species, variant](GameObject& root, const ModelParams& p, const std::string&) {
    ModelParams body = p;
    body.style = species;
    BuildCharacterBody(root, body);
    SkinDetails(root, variant, p);
  };
}

// Adapts the clothing functions, which take the name before the parameters. These are the builders
// that use the item name; the others ignore it.
template <class Fn>
Builder Clothing(Fn fn) {
  return [fn](GameObject& root, const ModelParams& p, const std::string& name) { fn(root, name, p); };
}

Builder Weapon() {
  return [](GameObject& root, const ModelParams& p, const std::string&) { BuildWeapon(root, p); };
}

// The kind is fixed per group of names, while the exact vehicle comes from the style in `p`:
// "jeep" and "apc" are both built as "car".
Builder Vehicle(const std::string& kind) {
  return [kind](GameObject& root, const ModelParams& p, const std::string&) { BuildVehicle(root, kind, p); };
}

Builder Wheel() {
  return [](GameObject& root, const ModelParams& p, const std::string&) { BuildWheel(root, p); };
}

Builder Prop() {
  return [](GameObject& root, const ModelParams& p, const std::string&) { BuildProp(root, p.style, p); };
}

// A small character standing in for a pet or a sandbox zombie.
Builder Creature(const std::string& species, float size) {
  // The factor multiplies the caller's size instead of replacing it: a size of 2 with a factor of
  // 0.5 builds at 1. The parameters are copied since they arrive as const.
  return [species, size](GameObject& root, const ModelParams& p, const std::string&) {
    ModelParams body = p;
    body.style = species;
    body.size = p.size * size;
    BuildCharacterBody(root, body);
  };
}

using Table = std::map<std::string, Entry>;

// Each name gets its own copy of the same builder. A name that is already in the table is
// overwritten without notice.
void AddAll(Table& t, std::initializer_list<std::pair<const char*, const char*>> names, const Builder& b) {
  for (auto [name, style] : names) t[name] = {style, b};
}

Table Characters() {
  Table t;
  for (const char* s : {"rooster", "chick", "duck", "penguin", "bear", "robot", "zombie"})
    t[s] = {s, Character(s)};
  // "ninja" becomes "rooster_ninja": the rooster body with ninja details. The robot and zombie
  // versions below are different species instead, so they get no variant.
  for (const char* v : {"ninja", "cyber", "pirate", "soldier", "king"})
    t[std::string("rooster_") + v] = {"rooster", Character("rooster", v)};
  t["rooster_robot"] = {"robot", Character("robot")};
  t["rooster_zombie"] = {"zombie", Character("zombie")};
  // Uses Creature because Character has no size factor; this one is a zombie body at 1.3 times the
  // requested size.
  t["zombie_brute"] = {"zombie", Creature("zombie", 1.3f)};
  t["guard_chick"] = {"chick", Character("chick", "soldier")};
  t["guard_boxer"] = {"rooster", Character("rooster", "boxer")};
  t["guard_ninja"] = {"rooster", Character("rooster", "ninja")};
  t["guard_soldier"] = {"rooster", Character("rooster", "soldier")};
  t["guard_robot"] = {"robot", Character("robot")};
  t["guard_bear"] = {"bear", Character("bear")};
  return t;
}

Table Weapons() {
  Table t;
  // Names that share a style, such as "smg" and "assault_rifle", are built with the same style, so
  // only the other parameters can tell them apart.
  AddAll(t,
         {{"pistol", "pistol"},
          {"revolver", "revolver"},
          {"smg", "assault"},
          {"assault_rifle", "assault"},
          {"shotgun", "shotgun"},
          {"battle_rifle", "rifle"},
          {"rifle", "rifle"},
          {"blaster", "blaster"},
          {"sniper_rifle", "sniper"},
          {"machine_gun", "machinegun"},
          {"grenade_gun", "grenadegun"},
          {"arm_grenade_launcher", "grenadegun"},
          {"missile_launcher", "missile"},
          {"one_rocket_launcher", "rocket"},
          {"flame_thrower", "flamethrower"},
          {"bow", "bow"},
          {"axe", "axe"},
          {"sword", "sword"},
          {"chainsaw", "chainsaw"},
          {"boxing_gloves", "gloves"}},
         Weapon());
  return t;
}

Table Vehicles() {
  Table t;
  AddAll(t,
         {{"jeep", "jeep"},
          {"sportcar", "sportcar"},
          {"pickup", "pickup"},
          {"stockcar", "stockcar"},
          {"monstertruck", "monster"},
          {"apc", "apc"},
          {"sedan", "sedan"},
          {"propcar", "propcar"}},
         Vehicle("car"));
  AddAll(t, {{"scooter", "scooter"}, {"chopper", "chopper"}, {"sportbike", "sportbike"}}, Vehicle("moto"));
  AddAll(t, {{"heli_mini", "heli_mini"}, {"heli_scout", "heli_scout"}, {"heli_gunship", "heli_gunship"}},
         Vehicle("heli"));
  AddAll(t, {{"plane_prop", "plane_prop"}, {"plane_jet", "plane_jet"}}, Vehicle("plane"));
  AddAll(t, {{"horse", "horse"}}, Vehicle("horse"));
  return t;
}

Table Props() {
  Table t;
  // Each prop style is its own model name, so a style added to PropStyles becomes available here
  // without further change.
  for (const std::string& s : PropStyles()) t[s] = {s, Prop()};
  // Assigned after the loop, so a creature would replace a prop style of the same name. These run
  // the character body code at a reduced or enlarged size, not BuildProp.
  t["chick"] = {"chick", Creature("chick", 0.5f)};
  t["penguin"] = {"penguin", Creature("penguin", 0.6f)};
  t["zombie"] = {"zombie", Creature("zombie", 1.0f)};
  t["zombie_brute"] = {"zombie", Creature("zombie", 1.3f)};
  return t;
}

// The map is const once built, so the Entry pointers that Find hands out stay valid for the rest
// of the run.
const std::map<F, Table>& Tables() {
  static const std::map<F, Table> tables = [] {
    std::map<F, Table> m;
    m[F::Character] = Characters();
    // Indexing creates the family's empty table, which AddAll then fills. A family that is not
    // given a table here has no models at all, and Find returns null for it.
    AddAll(m[F::Hat],
           {{"cap", "cap"},
            {"bandana", "bandana"},
            {"cowboy", "cowboy"},
            {"tophat", "tophat"},
            {"santa", "santa"},
            {"viking", "viking"},
            {"helmet", "helmet"},
            {"crown", "crown"},
            {"party", "party"},
            {"wizard", "wizard"},
            {"beanie", "beanie"},
            {"beret", "beret"},
            {"chef", "chef"}},
           Clothing(BuildHat));
    AddAll(m[F::Eyes],
           {{"round", "round"},
            {"sleepy", "sleepy"},
            {"angry", "angry"},
            {"sunglasses", "sunglasses"},
            {"visor", "visor"},
            {"monocle", "monocle"},
            {"laser", "laser"},
            {"happy", "happy"},
            {"glasses", "glasses"},
            {"cyclops", "cyclops"}},
           Clothing(BuildEyes));
    // "golden" has the same style as "classic", so the gold look has to come from the caller's
    // colours; the golden shoes reuse "sneakers" in the same way.
    AddAll(m[F::Beak],
           {{"classic", "classic"},
            {"smile", "smile"},
            {"grin", "grin"},
            {"duck", "duck"},
            {"mustache", "mustache"},
            {"fangs", "fangs"},
            {"golden", "classic"},
            {"parrot", "parrot"}},
           Clothing(BuildBeak));
    AddAll(m[F::Shoes],
           {{"bare", "bare"},
            {"sneakers", "sneakers"},
            {"boots", "boots"},
            {"flippers", "flippers"},
            {"rollers", "rollers"},
            {"rocket", "rocket"},
            {"golden", "sneakers"}},
           Clothing(BuildShoes));
    m[F::Weapon] = Weapons();
    m[F::Vehicle] = Vehicles();
    // Ten wheel names come down to three styles: "road", "monster" and "hidden".
    AddAll(m[F::Wheel],
           {{"wheelclassic", "road"},
            {"wheelsport", "road"},
            {"wheeloffroad", "monster"},
            {"wheelscooter", "road"},
            {"wheelspoked", "road"},
            {"wheelracing", "road"},
            {"wheelstockcar", "road"},
            {"wheelmonster", "monster"},
            {"wheelapc", "monster"},
            {"wheelhidden", "hidden"}},
           Wheel());
    m[F::Prop] = Props();
    return m;
  }();
  return tables;
}

// An unknown family and an unknown model both give null, so callers can't tell the two apart.
const Entry* Find(F family, const std::string& model) {
  auto table = Tables().find(family);
  if (table == Tables().end()) return nullptr;
  auto it = table->second.find(model);
  return it == table->second.end() ? nullptr : &it->second;
}

}  // namespace

// The enum value is the index, so the names must stay in the order of ModelFamily, and a new
// family needs its name added at the matching place.
const char* ModelFamilyName(ModelFamily family) {
  static const char* names[] = {"character", "hat",     "eyes",  "beak", "shoes",
                                "weapon",    "vehicle", "wheel", "prop"};
  return names[static_cast<int>(family)];
}

bool ModelLibrary::Exists(ModelFamily family, const std::string& model) {
  return Find(family, model) != nullptr;
}

// The names come out sorted, since the tables are ordered maps; an unknown family gives an empty
// list.
std::vector<std::string> ModelLibrary::Names(ModelFamily family) {
  std::vector<std::string> out;
  if (auto t = Tables().find(family); t != Tables().end())
    for (const auto& [name, e] : t->second) out.push_back(name);
  return out;
}

// Returns false for an unknown model before anything is added to `root`, so the caller may still
// use it for something else.
bool ModelLibrary::Build(GameObject& root, ModelFamily family, const std::string& model,
                         const ModelParams& params, const std::string& name) {
  const Entry* e = Find(family, model);
  if (!e) return false;
  // A copy, because the style is normally replaced by the entry's: "smg" is built as "assault"
  // whatever style the caller set. Only a model named "lootgun" keeps a style that was passed in,
  // and with an empty one it too falls back to the entry's.
  ModelParams p = params;
  // A loot gun is told which weapon it shows through its own style.
  if (!(model == "lootgun" && !params.style.empty())) p.style = e->style;
  e->build(root, p, name);
  return true;
}

}  // namespace bf::content
