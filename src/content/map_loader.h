// Reads a map document (JSON) into a MapDocument. Every problem is reported with file, JSON
// path and reason; a document with any problem is refused (no half-read maps).
#pragma once

#include <optional>
#include <set>
#include <string>

#include "content/content_problem.h"
#include "content/map_document.h"

namespace bf::content {

struct MapLoadOptions {
  // Template names placed objects may use; null skips that check.
  const std::set<std::string>* knownTemplates = nullptr;
  // Also apply the gameplay rules (points per mode, objects per mode, ground under points).
  bool checkRules = true;
};

class MapLoader {
 public:
  static std::optional<MapDocument> Parse(const std::string& text, ProblemList& problems,
                                          const MapLoadOptions& options = {});
  static std::optional<MapDocument> LoadFile(const std::string& path, ProblemList& problems,
                                             const MapLoadOptions& options = {});
};

}  // namespace bf::content
