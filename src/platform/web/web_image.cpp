/*
 * Decodes PNG or JPEG bytes with stb_image, built into this file with only those two decoders,
 * reading the picture's header first and its pixels only once the size has passed.
 */
#include "platform/web/web_image.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_THREAD_LOCALS
#include <stb/stb_image.h>

#include <climits>

namespace bf {

WebImage WebImage::Decode(std::string_view bytes, std::string& error, int maxSide) {
  WebImage image;
  // stb_image takes the length as an int, so longer input is refused before the cast below.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "image: no data";
    return image;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
    error = "image: not a PNG or JPEG picture";
    return image;
  }
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
    error = "image: " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
            std::to_string(maxSide) + " pixels a side";
    return image;
  }
  // The 4 asks for RGBA whatever the file holds; a JPEG gets alpha 255.
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!pixels) {
    error = std::string("image: ") + stbi_failure_reason();
    return image;
  }
  image.width = w;
  image.height = h;
  // A 2x3 picture gives 24 bytes. The buffer belongs to stb_image, so it is copied and then freed.
  image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace bf
