// The object templates maps place (flags, explosive props, mines, zones, loot boxes, vehicles,
// billboards ...): their names, which later game code registers as object templates, and the
// model each is drawn with. Read from assets/templates/map_objects.json.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "content/content_problem.h"
#include "content/model_library.h"
#include "content/model_params.h"

namespace bf::content {

struct MapObjectEntry {
  ModelFamily family = ModelFamily::Prop;
  std::string model;   // ModelLibrary name within the family
  ModelParams params;  // colours and size; style passed to the model
  bool teamColored = false;
  std::string tag;  // tag of the object (pickups, flag points)
};

class MapObjectTable {
 public:
  static std::optional<MapObjectTable> Parse(const std::string& text, ProblemList& problems);
  static std::optional<MapObjectTable> LoadFile(const std::string& path, ProblemList& problems);
  // The table of the game's assets, loaded once; empty (after log lines) when it is damaged.
  static const MapObjectTable& Default();

  const MapObjectEntry* Find(const std::string& templateName) const;
  std::set<std::string> Names() const;
  const std::map<std::string, MapObjectEntry>& entries() const { return entries_; }

 private:
  std::map<std::string, MapObjectEntry> entries_;
};

}  // namespace bf::content
