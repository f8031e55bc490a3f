// Builds a map's scene objects from its document: the merged static geometry (drawn and
// solid), the point containers the arena registry reads, tagged trigger volumes and the placed
// objects, under one root named after the map that carries the MapInfo component.
#pragma once

#include <map>
#include <string>

#include "content/map_document.h"
#include "content/map_object_table.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bf::content {

// The document a map scene was built from: arena settings, look and vantage point.
class MapInfo : public Component {
 public:
  explicit MapInfo(MapDocument doc) : document(std::move(doc)) {}
  MapDocument document;
  const ArenaSettings& arena() const { return document.arena; }
};

// The tunable values the map document gives one placed object ("values", "texts"), for its
// components to read when they wake (a damage zone's damage and period).
class PlacedValues : public Component {
 public:
  std::map<std::string, float> values;
  std::map<std::string, std::string> texts;
  float Get(const std::string& key, float fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
  }
};

// Names of the scene objects under the map root.
namespace map_parts {
inline constexpr const char* STATIC_GEOMETRY = "StaticGeometry";
inline constexpr const char* TRIGGERS = "Triggers";
inline constexpr const char* OBJECTS = "PlacedObjects";
inline constexpr const char* POINT = "Point";  // children of point containers: Point0, Point1 ...
}  // namespace map_parts

// Builds under a new root object named `doc.mapID`. Placed objects whose template is
// registered are instantiated from it; the others get a stand-in model from `objects`.
GameObject* BuildMapScene(const MapDocument& doc, const MapObjectTable& objects);

// A small flat arena with one point in every container, used when a map document is refused
// so that a match still has somewhere to stand.
MapDocument FallbackMapDocument(const std::string& mapID);

}  // namespace bf::content
