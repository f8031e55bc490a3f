// Fuzzes the reader of the catalog's model descriptions (what each item looks like).
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/item_models.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bf::content::ProblemList problems("fuzz.json");
  bf::content::ItemModels::Parse(std::string(reinterpret_cast<const char*>(data), size), problems);
  return 0;
}
