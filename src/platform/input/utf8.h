// Small UTF-8 helpers for typed text (Cyrillic letters are two bytes each).
#pragma once

#include <cstddef>
#include <string>

namespace bf::utf8 {

size_t CodePointCount(const std::string& s);
// Drops the last code point.
void PopBack(std::string& s);
// The first `count` code points of `s`.
std::string Prefix(const std::string& s, size_t count);
// Decodes the code point at `i` and moves `i` past it; malformed bytes give U+FFFD.
unsigned Next(const std::string& s, size_t& i);

}  // namespace bf::utf8
