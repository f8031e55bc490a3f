// Fuzzes the map document reader, with and without the gameplay rules.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/map_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  bf::content::ProblemList problems("fuzz.json");
  bf::content::MapLoadOptions options;
  options.checkRules = size % 2 == 0;
  bf::content::MapLoader::Parse(text, problems, options);
  return 0;
}
