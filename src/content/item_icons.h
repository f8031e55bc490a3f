// Icons of catalog items for the shop's and the inventory's buttons: an item's own model drawn
// alone into a texture the first time it is asked for, then kept for the device's life.
// Clothing is drawn as the piece itself, not worn.
#pragma once

#include <string>

#include "platform/render/render_backend.h"

namespace bf::content {

class ItemIcons {
 public:
  static constexpr int SIZE = 160;  // pixels, square

  // The item's icon; 0 headless or for an id without a model (asked again, it stays 0 and
  // draws nothing).
  static TextureId Get(const std::string& id);
  // How many icons this device has drawn so far.
  static int DrawnCount();
};

}  // namespace bf::content
