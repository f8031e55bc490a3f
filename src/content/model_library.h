// Procedural models by family and name. The catalog names each item's model ("rooster_ninja",
// "cap", "assault_rifle", "jeep", "barrel" ...) with its colours; this library turns the name
// into a builder. Names are looked up within a family, since families reuse names ("golden"
// is both a beak and a pair of shoes).
#pragma once

#include <string>
#include <vector>

#include "content/model_params.h"
#include "platform/core/game_object.h"

namespace bf::content {

enum class ModelFamily { Character, Hat, Eyes, Beak, Shoes, Weapon, Vehicle, Wheel, Prop };

const char* ModelFamilyName(ModelFamily family);

class ModelLibrary {
 public:
  static bool Exists(ModelFamily family, const std::string& model);
  static std::vector<std::string> Names(ModelFamily family);
  // Builds `model` under `root`; false (and nothing built) for an unknown name. Clothing is
  // built as one child named `name` (the item id); other families build straight under `root`.
  static bool Build(GameObject& root, ModelFamily family, const std::string& model, const ModelParams& params,
                    const std::string& name = "Item");
};

}  // namespace bf::content
