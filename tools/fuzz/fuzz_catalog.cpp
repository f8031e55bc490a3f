// Fuzzes the catalog reader (items, prices, weapons, vehicles, maps and their modes).
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/catalog_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bf::CatalogLoader::LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
  return 0;
}
