// The JSON reader and writer of the game (nlohmann's library), so game code names `bf::Json`
// rather than the library.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace bf {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using JsonError = nlohmann::json::exception;

// The one way a document from outside is read: parses `text` and hands the tree to `read`.
// Whatever the JSON library raises on the way, while parsing (bad syntax, a number too large
// for a double) or while reading (a value of the wrong type, a key that is not there), ends
// the reading and comes back as the reason; nullopt when the document was read through.
std::optional<std::string> ReadJsonDocument(const std::string& text,
                                            const std::function<void(const Json&)>& read);

}  // namespace bf
