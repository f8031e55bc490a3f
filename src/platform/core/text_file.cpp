/*
 * Copies a file's bytes into a string through its stream buffer.
 */
#include "platform/core/text_file.h"

#include <fstream>
#include <sstream>

namespace bf {

std::optional<std::string> ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file leaves this bit unset, so it yields an empty string.
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace bf
