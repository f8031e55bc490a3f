// Which model every catalog item is drawn with: reads the item ids, model names and colours
// of assets/catalog.json and builds the item's model through the model library.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "content/content_problem.h"
#include "content/model_library.h"

namespace bf::content {

struct ItemModel {
  ModelFamily family = ModelFamily::Prop;
  std::string model;
  ModelParams params;
};

class ItemModels {
 public:
  static std::optional<ItemModels> Parse(const std::string& catalogText, ProblemList& problems);
  // The game's catalog, read once; empty (after log lines) when it cannot be read.
  static const ItemModels& Default();

  const ItemModel* Find(const std::string& id) const;
  const std::map<std::string, ItemModel>& items() const { return items_; }
  // Builds the item under `root`. Clothing is shown worn by the default character.
  bool Build(GameObject& root, const std::string& id) const;

 private:
  std::map<std::string, ItemModel> items_;
};

}  // namespace bf::content
