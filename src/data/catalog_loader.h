// Reads and validates the catalog document. Every problem is reported with the file, the JSON
// path (as a JSON pointer) and the reason; a document with any problem is refused whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/catalog.h"

namespace bf {

struct CatalogProblem {
  std::string file;
  std::string path;  // JSON pointer, "" for the whole document
  std::string reason;
  std::string ToString() const;  // "file:/path: reason"
};

struct CatalogLoadResult {
  std::optional<CatalogContent> content;  // set only when the document has no problem
  std::vector<CatalogProblem> problems;
  bool ok() const { return content.has_value(); }
};

class CatalogLoader {
 public:
  // $BF_ASSETS/catalog.json, or assets/catalog.json below the working folder.
  static std::string DefaultPath();
  static CatalogLoadResult LoadFile(const std::string& path);
  static CatalogLoadResult LoadText(const std::string& text, const std::string& fileName);
};

}  // namespace bf
