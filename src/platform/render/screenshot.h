// Pictures of frames: PNG files and a few measures of what a picture shows (tests use them to
// tell a real frame from a blank one).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/geometry.h"

namespace bf {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  bool empty() const { return rgba.empty(); }
  // Colour at a pixel counted from the top-left corner.
  Color At(int x, int y) const;
};

bool WritePng(const std::string& path, const Picture& image);
bool ReadPng(const std::string& path, Picture& out);

struct ImageSummary {
  int distinctColors = 0;  // after rounding each channel to 5 bits
  double meanLuma = 0.0;   // 0..255
  double lumaStdDev = 0.0;
};
// Over a region given in screen pixels (origin bottom-left); the whole picture when empty.
ImageSummary Summarize(const Picture& image, Rect region = {});

}  // namespace bf
