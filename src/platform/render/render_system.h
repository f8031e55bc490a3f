// Drawing for one device: every frame each enabled camera (by depth) draws what it sees, then
// the interface paints over it. Windowed it draws through OpenGL; headless it draws nothing
// while every component keeps working. AttachRenderer is what an app's main calls.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/device.h"
#include "platform/render/frame_builder.h"
#include "platform/render/gl_window.h"
#include "platform/render/render_backend.h"
#include "platform/render/resolution_scaler.h"
#include "platform/render/screenshot.h"

namespace bf {

struct RenderStats {
  long long frames = 0;      // frames drawn
  int cameras = 0;           // last frame
  int renderers = 0;         // mesh renderers drawn, last frame
  int culled = 0;            // mesh renderers outside every view, last frame
  int batches = 0;           // instanced draws, last frame
  size_t triangles = 0;      // last frame
  size_t sprites = 0;        // sprite and ribbon triangles, last frame
  size_t interface = 0;      // interface triangles, last frame
  float renderScale = 1.0f;  // of the 3D view, last frame
};

class RenderSystem : public DeviceSystem {
 public:
  static constexpr int PRIORITY = 1000;
  RenderSystem(std::unique_ptr<RenderBackend> backend, WindowOptions options);
  ~RenderSystem() override;
  int Priority() const override { return PRIORITY; }
  void Render() override;

  bool windowed() const { return backend_->draws(); }
  // Frames held to `fps` (0: as fast as they come), waiting for the display when `vsync`.
  // Screenshot runs stay unpaced.
  void SetFramePacing(int fps, bool vsync);
  const WindowOptions& options() const { return options_; }
  const RenderStats& stats() const { return stats_; }
  RenderBackend& backend() { return *backend_; }
  // The interface paints only when something shows it; benchmarks may force it headless.
  bool paintOverlayHeadless = false;

  // Draws what `camera` sees (its own clear flags aside: the background stays see-through)
  // into a new texture of the given size; 0 headless. See RenderBackend::RenderToTexture.
  TextureId RenderToTexture(const Camera& camera, int width, int height);

  // The last drawn frame; empty headless.
  Picture Capture();
  bool SaveScreenshot(const std::string& path);

 private:
  void Pace();
  // Hands the backend this frame's render scale: the quality level's, or the one automatic
  // scaling chose from the last frames' times.
  void ApplyRenderScale();
  std::unique_ptr<RenderBackend> backend_;
  WindowOptions options_;
  FrameBuilder builder_;
  RenderFrame frame_;
  RenderStats stats_;
  bool screenshotSaved_ = false;
  std::chrono::steady_clock::time_point nextFrame_{};
  ResolutionScaler scaler_;
  std::chrono::steady_clock::time_point frameStart_{};  // the last frame's start
  float sleptSeconds_ = 0.0f;                           // waited for pacing since then
};

// Gives the device its renderer: a window (or an offscreen one for screenshots) unless
// `options.headless` without a screenshot path. False when a window was wanted but could not
// be opened; the device then runs headless.
bool AttachRenderer(Device& device, const WindowOptions& options);
// Writes the last drawn frame of the device to a PNG; false headless or on a write error.
bool SaveScreenshot(Device& device, const std::string& path);

}  // namespace bf
