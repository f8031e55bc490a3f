// Fuzzes the reader of the map object table (the shapes of the objects maps place).
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/map_object_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bf::content::ProblemList problems("fuzz.json");
  bf::content::MapObjectTable::Parse(std::string(reinterpret_cast<const char*>(data), size), problems);
  return 0;
}
