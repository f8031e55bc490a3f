#include "content/model_library.h"

#include <map>

#include "content/character_model.h"
#include "content/prop_model.h"
#include "content/vehicle_model.h"
#include "content/weapon_model.h"

namespace bf::content {

namespace {

using F = ModelFamily;

std::map<std::string, ModelInfo> MakeTable() {
  std::map<std::string, ModelInfo> t;
  auto add = [&t](F family, const std::string& kind, std::initializer_list<const char*> styles) {
    for (const char* s : styles) t[s] = {family, kind, s};
  };
  // Character species share one body; the style tunes proportions and details.
  add(F::Character, "",
      {"chick", "rooster", "duck", "penguin", "owl", "parrot", "crow", "flamingo", "goose", "pigeon",
       "bodyguard", "zombie", "character"});
  add(F::Hat, "",
      {"cap", "tophat", "crown", "helmet", "viking", "cowboy", "party", "wizard", "beanie", "beret", "chef"});
  add(F::Eyes, "", {"round", "happy", "angry", "sleepy", "glasses", "shades", "cyclops"});
  add(F::Beak, "", {"duckbeak", "smile", "teeth", "parrotbeak", "mustache"});
  add(F::Shoes, "", {"sneakers", "boots", "flippers", "rollers", "slippers"});
  add(F::Weapon, "",
      {"pistol", "revolver", "rifle", "assault", "sniper", "shotgun", "machinegun", "grenadegun", "missile",
       "rocket", "blaster", "flamethrower", "bow", "axe", "sword", "chainsaw", "gloves"});
  add(F::Vehicle, "car", {"sedan", "jeep", "monster", "apc", "stockcar"});
  add(F::Vehicle, "moto", {"moto", "chopper"});
  add(F::Vehicle, "heli", {"heli"});
  add(F::Vehicle, "plane", {"plane"});
  add(F::Vehicle, "horse", {"horse", "pony"});
  add(F::Wheel, "", {"wheel", "monsterwheel"});
  for (const std::string& s : PropStyles()) t[s] = {F::Prop, "", s};
  // Clothing names that differ from their builder style.
  t["duckbeak"].style = "duck";
  t["parrotbeak"].style = "parrot";
  t["monsterwheel"].style = "monster";
  return t;
}

const std::map<std::string, ModelInfo>& Table() {
  static const std::map<std::string, ModelInfo> table = MakeTable();
  return table;
}

void BuildCharacter(GameObject& root, const ModelInfo& info, const ModelParams& p) {
  ModelParams body = p;
  body.style = info.style;
  BuildCharacterBody(root, body);
}

}  // namespace

bool ModelLibrary::Exists(const std::string& model) { return Table().count(model) > 0; }

const ModelInfo* ModelLibrary::Find(const std::string& model) {
  auto it = Table().find(model);
  return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> ModelLibrary::Names() {
  std::vector<std::string> out;
  for (const auto& [name, info] : Table()) out.push_back(name);
  return out;
}

bool ModelLibrary::Build(GameObject& root, const std::string& model, const ModelParams& params,
                         const std::string& name) {
  const ModelInfo* info = Find(model);
  if (!info) return false;
  ModelParams p = params;
  p.style = info->style;
  switch (info->family) {
    case F::Character:
      BuildCharacter(root, *info, params);
      break;
    case F::Hat:
      BuildHat(root, name, p);
      break;
    case F::Eyes:
      BuildEyes(root, name, p);
      break;
    case F::Beak:
      BuildBeak(root, name, p);
      break;
    case F::Shoes:
      BuildShoes(root, name, p);
      break;
    case F::Weapon:
      BuildWeapon(root, p);
      break;
    case F::Vehicle:
      BuildVehicle(root, info->kind, p);
      break;
    case F::Wheel:
      BuildWheel(root, p);
      break;
    case F::Prop:
      // A loot gun is told which weapon it shows through `params.style`.
      if (info->style == "lootgun") p.style = params.style.empty() ? "rifle" : params.style;
      BuildProp(root, info->style, p);
      break;
  }
  return true;
}

}  // namespace bf::content
