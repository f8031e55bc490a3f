/*
 * Drops spaces and tabs at both ends of a typed name, then refuses it if nothing or too much is
 * left.
 */
#include "ui/player_name_rules.h"

#include "platform/input/utf8.h"

namespace bf::player_name {

namespace {
std::string Trimmed(const std::string& s) {
  size_t from = s.find_first_not_of(" \t");
  if (from == std::string::npos) return "";
  size_t to = s.find_last_not_of(" \t");
  return s.substr(from, to - from + 1);
}
}  // namespace

Check Examine(const std::string& typed) {
  Check c{Trimmed(typed)};
  // Length counts code points, not bytes, so 13 two-byte letters still pass.
  if (c.name.empty())
    c.refusal = "empty_name";
  else if (utf8::CodePointCount(c.name) > static_cast<size_t>(MAX_LETTERS))
    c.refusal = "long_name";
  return c;
}

}  // namespace bf::player_name
