// Procedural models by name. The catalog and the map-object table name a model ("rifle",
// "cap", "jeep", "barrel" ...) with its colours; this library turns the name into a builder.
#pragma once

#include <string>
#include <vector>

#include "content/model_params.h"
#include "platform/core/game_object.h"

namespace bf::content {

enum class ModelFamily { Character, Hat, Eyes, Beak, Shoes, Weapon, Vehicle, Wheel, Prop };

struct ModelInfo {
  ModelFamily family;
  std::string kind;   // vehicle kind for vehicles (car, moto, heli, plane, horse)
  std::string style;  // the builder's style within the family
};

class ModelLibrary {
 public:
  static bool Exists(const std::string& model);
  static const ModelInfo* Find(const std::string& model);
  static std::vector<std::string> Names();
  // Builds `model` under `root`; false (and nothing built) for an unknown name.
  // Clothing is built as one child named `name` (the item id); other families build straight
  // under `root`.
  static bool Build(GameObject& root, const std::string& model, const ModelParams& params,
                    const std::string& name = "Item");
};

}  // namespace bf::content
