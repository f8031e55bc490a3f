// The JSON reader and writer of the game (nlohmann's library), so game code names `bf::Json`
// rather than the library.
#pragma once

#include <nlohmann/json.hpp>

namespace bf {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using JsonError = nlohmann::json::exception;

}  // namespace bf
