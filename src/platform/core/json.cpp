/*
 * Parsing and reading have separate handlers, so the reason tells which step failed; exceptions of
 * other types thrown by `read` pass through to the caller.
 */
#include "platform/core/json.h"

namespace bf {

std::optional<std::string> ReadJsonDocument(const std::string& text,
                                            const std::function<void(const Json&)>& read) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const JsonError& e) {
    return std::string("not valid JSON: ") + e.what();
  }
  try {
    read(root);
  } catch (const JsonError& e) {
    return std::string("unreadable value: ") + e.what();
  }
  return std::nullopt;
}

}  // namespace bf
