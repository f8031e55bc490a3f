// Reads a whole file into memory, as documents are read: bytes as they are, nothing converted.
#pragma once

#include <optional>
#include <string>

namespace bf {

// The file's contents; nothing when it cannot be opened or read.
std::optional<std::string> ReadTextFile(const std::string& path);

}  // namespace bf
