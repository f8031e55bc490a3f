// How much the current device draws: a quality level (low, medium, high) sets blob shadows,
// the distance beyond which curved shapes drop detail, the share of particles emitted,
// whether decorative map pieces are built, per-pixel or per-corner lighting, smooth or plain
// interface edges, and the render scale of the 3D view. With
// automatic scaling the render scale follows the frame rate within the level's range; the
// interface always draws at the window's resolution.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bf {

enum class QualityLevel { Low = 0, Medium = 1, High = 2 };

struct QualitySettings {
  bool blobShadows = true;
  float detailDistance = 28.0f;  // curved shapes farther than this (times their size) use fewer triangles
  float particleShare = 1.0f;    // of the particles an effect asks for
  bool decorations = true;       // small pieces of map dressing that nobody collides with
  float smallestPixels = 0.0f;  // shapes smaller than this on the 3D view (radius in its pixels) are left out
  int pointLights = 4;          // lights that shade the scene at once
  bool pixelLighting = true;    // light each pixel; otherwise each corner, which costs far less
  bool smoothInterface = true;  // anti-aliased interface shapes and eight-way text outlines
  float curveDetail = 1.0f;     // share of the segments round interface shapes are drawn with
  bool shadowsUnderShapes = true;  // drop shadows drawn whole, also where a solid shape hides them
  float renderScale = 1.0f;        // start (and, without automatic scaling, fixed) scale of the 3D view
  float minRenderScale = 1.0f;     // the range automatic scaling keeps to
  float maxRenderScale = 1.0f;
};

class RenderQuality {
 public:
  static RenderQuality& Current();
  static QualitySettings ForLevel(QualityLevel level);
  static const char* LevelName(QualityLevel level);
  // "low", "medium", "high" (any case); nothing otherwise.
  static std::optional<QualityLevel> ParseLevel(std::string_view name);

  QualityLevel level() const { return level_; }
  const QualitySettings& settings() const { return settings_; }
  // Takes the level's settings; the render scale starts at the level's.
  void SetLevel(QualityLevel level);
  // A device nobody looks at (a computer player): the low level without any particles.
  void SetUnseen();
  bool unseen() const { return unseen_; }

  bool automaticScale() const { return automaticScale_; }
  void SetAutomaticScale(bool on) { automaticScale_ = on; }
  float renderScale() const { return renderScale_; }
  // Kept within the level's range when scaling is automatic, within [0.25, 1] otherwise.
  void SetRenderScale(float scale);

  // The share of `count` particles this level emits (at least one when any was asked for).
  int ParticleCount(int count) const;

 private:
  QualityLevel level_ = QualityLevel::High;
  QualitySettings settings_ = ForLevel(QualityLevel::High);
  bool automaticScale_ = false;
  bool unseen_ = false;
  float renderScale_ = 1.0f;
};

}  // namespace bf
