// What a procedural model builder may be told: a style within its kind, main and accent
// colours, and an overall size factor.
#pragma once

#include <string>

#include "platform/core/math.h"

namespace bf::content {

struct ModelParams {
  std::string style;
  Color color = Color::white();
  Color accent = Color::FromRGB(0x37474F);
  float size = 1.0f;
};

}  // namespace bf::content
