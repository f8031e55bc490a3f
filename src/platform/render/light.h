// Lights of the scene and the device's look settings: the sun (a directional light) sets the
// cartoon light bands, point lights add coloured glows, and the settings give sky, ambient and
// distance fog colours.
#pragma once

#include "platform/render/component_list.h"

namespace bf {

enum class LightType { Directional, Point };

class Light : public ListedComponent<Light> {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;  // point lights
};

struct RenderSettings {
  Color ambientSkyColor = Color::FromRGB(0xB8D8F0);
  Color ambientGroundColor = Color::FromRGB(0x8A7E6A);
  float ambientIntensity = 0.55f;
  Color skyTopColor = Color::FromRGB(0x3FA7F5);
  Color skyHorizonColor = Color::FromRGB(0xCDEBFF);
  bool fog = true;
  Color fogColor = Color::FromRGB(0xCDEBFF);
  float fogStartDistance = 60.0f;
  float fogEndDistance = 260.0f;
  // The current device's settings.
  static RenderSettings& current();
};

}  // namespace bf
