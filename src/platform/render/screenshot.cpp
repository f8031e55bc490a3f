/*
 * Moves RGBA pictures between memory and PNG files, and reduces a region of a picture to a colour
 * count and brightness figures. Four bytes per pixel with no row padding is assumed throughout, so
 * reading forces four channels and writing passes a stride of four times the width. Failed file
 * work comes back as false, and a summary with no pixels to measure stays zeroed.
 */
#include "platform/render/screenshot.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cmath>
#include <unordered_set>

#include "platform/core/log.h"

namespace bf {

Color Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  const uint8_t* p =
      &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool WritePng(const std::string& path, const Picture& image) {
  if (image.empty()) return false;
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    Log::Error("could not write the picture " + path);
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, Picture& out) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  // Reached only after a successful decode, so a failed load leaves the caller's picture
  // unchanged.
  out.width = w, out.height = h;
  out.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

ImageSummary Summarize(const Picture& image, Rect region) {
  ImageSummary s;
  if (image.empty()) return s;
  if (region.width <= 0 || region.height <= 0)
    region = {0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
  // Clipping can leave an empty span; the loops then do nothing and n stays 0.
  int x0 = std::max(0, static_cast<int>(region.x)),
      x1 = std::min(image.width, static_cast<int>(region.xMax()));
  // Screen regions count from the bottom; picture rows from the top.
  int y0 = std::max(0, image.height - static_cast<int>(region.yMax()));
  // In a picture 100 rows high, a region from y 10 to 30 covers rows 70 up to, but not including,
  // 90.
  int y1 = std::min(image.height, image.height - static_cast<int>(region.y));
  std::unordered_set<uint32_t> colors;
  double sum = 0, sq = 0;
  size_t n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p =
          &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
                      4];
      // Nearby shades share a key: red 200 and 207 both shift down to 25. Alpha is not counted.
      colors.insert(static_cast<uint32_t>((p[0] >> 3) | ((p[1] >> 3) << 5) | ((p[2] >> 3) << 10)));
      double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      sum += l, sq += l * l, ++n;
    }
  if (n == 0) return s;
  s.distinctColors = static_cast<int>(colors.size());
  s.meanLuma = sum / static_cast<double>(n);
  // Rounding can push the variance of a flat picture just below zero, which would make the root
  // NaN.
  s.lumaStdDev = std::sqrt(std::max(0.0, sq / static_cast<double>(n) - s.meanLuma * s.meanLuma));
  return s;
}

}  // namespace bf
