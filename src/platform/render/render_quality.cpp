/*
 * Holds the drawing settings of the current device and the rules for changing them. A level is
 * expanded into a full set of settings, which the particle and render systems read through
 * Current. The render scale is kept apart from those settings because it can move while the level
 * stays the same.
 */
#include "platform/render/render_quality.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/device.h"

namespace bf {

RenderQuality& RenderQuality::Current() { return Device::Current().Get<RenderQuality>(); }

QualitySettings RenderQuality::ForLevel(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      // Fields not named here keep the defaults declared in QualitySettings.
      return {.blobShadows = false,
              .detailDistance = 12.0f,
              .particleShare = 0.4f,
              .decorations = false,
              .smallestPixels = 1.0f,
              .pointLights = 2,
              .pixelLighting = false,
              .smoothInterface = false,
              .curveDetail = 0.5f,
              .shadowsUnderShapes = false,
              .renderScale = 0.6f,
              .minRenderScale = 0.4f,
              .maxRenderScale = 0.75f};
    case QualityLevel::Medium:
      return {.blobShadows = true,
              .detailDistance = 20.0f,
              .particleShare = 0.7f,
              .decorations = true,
              .pointLights = 4,
              .renderScale = 0.8f,
              .minRenderScale = 0.6f,
              .maxRenderScale = 1.0f};
    case QualityLevel::High:
      break;
  }
  return {.renderScale = 1.0f, .minRenderScale = 0.75f, .maxRenderScale = 1.0f};
}

const char* RenderQuality::LevelName(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      return "low";
    case QualityLevel::Medium:
      return "medium";
    case QualityLevel::High:
      break;
  }
  return "high";
}

std::optional<QualityLevel> RenderQuality::ParseLevel(std::string_view name) {
  std::string lower(name);
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High})
    if (lower == LevelName(l)) return l;
  return std::nullopt;
}

void RenderQuality::SetLevel(QualityLevel level) {
  level_ = level;
  settings_ = ForLevel(level);
  renderScale_ = settings_.renderScale;
  unseen_ = false;
}

void RenderQuality::SetUnseen() {
  // SetLevel must come first, since it overwrites the settings and resets unseen_.
  SetLevel(QualityLevel::Low);
  settings_.particleShare = 0.0f;
  unseen_ = true;
}

void RenderQuality::SetRenderScale(float scale) {
  float lo = automaticScale_ ? settings_.minRenderScale : 0.25f;
  float hi = automaticScale_ ? settings_.maxRenderScale : 1.0f;
  // A scale that is not finite counts as 1 before clamping, so on the low level with automatic
  // scaling it ends at 0.75.
  renderScale_ = std::clamp(std::isfinite(scale) ? scale : 1.0f, lo, hi);
}

int RenderQuality::ParticleCount(int count) const {
  if (count <= 0 || settings_.particleShare <= 0.0f) return 0;
  // At share 0.4, 10 particles become 4, and a single one, which would round to 0, stays 1.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * settings_.particleShare)));
}

}  // namespace bf
