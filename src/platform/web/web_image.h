// A picture downloaded over the web, decoded to 8-bit RGBA rows (top row first).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

struct WebImage {
  static constexpr int MAX_SIDE = 4096;

  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  bool valid() const { return width > 0 && height > 0; }
  // Decodes PNG or JPEG bytes; on failure returns an empty image and sets `error`. Pictures
  // wider or taller than `maxSide` are refused before any pixel is decoded.
  static WebImage Decode(std::string_view bytes, std::string& error, int maxSide = MAX_SIDE);
};

}  // namespace bf
