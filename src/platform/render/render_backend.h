// Where frames go: an OpenGL window, or nothing at all (headless runs keep every component's
// state but draw nothing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/render_frame.h"

struct ImDrawData;

namespace bf {

// A texture the backend owns (its OpenGL name); 0 is none.
using TextureId = uint32_t;
// Interface shapes name this texture: they are plain colour, and a backend draws them without
// reading any texture (a software rasteriser saves a filtered read per pixel).
constexpr TextureId FLAT_SHAPES = 0xFFFFFFFFu;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool draws() const = 0;
  // Starts a frame of the given drawable size in pixels.
  virtual void BeginFrame(int /*width*/, int /*height*/) {}
  virtual void DrawScene(const RenderFrame& /*frame*/) {}
  virtual void DrawOverlay(ImDrawData* /*data*/) {}
  virtual void EndFrame() {}
  // The 3D view draws at this share of the frame's width and height (1: full size) and is
  // scaled up under the interface, which stays at full size.
  virtual void SetSceneScale(float /*scale*/) {}
  virtual void SetVSync(bool /*on*/) {}
  // The graphics device's name; "Null Device" when nothing is drawn.
  virtual std::string deviceName() const { return "Null Device"; }
  // Draws `frame` into a new texture of the given size over a see-through background (icons of
  // items); 0 when nothing is drawn. Safe between frames and while the interface paints.
  virtual TextureId RenderToTexture(const RenderFrame& /*frame*/, int /*width*/, int /*height*/) { return 0; }
  virtual void ReleaseTexture(TextureId /*texture*/) {}
  // A texture holding a picture given as RGBA rows from the top (a downloaded icon); 0 when
  // nothing is drawn.
  virtual TextureId CreateTexture(int /*width*/, int /*height*/, const uint8_t* /*rgba*/) { return 0; }
  // The last finished frame as RGBA rows from the top; false when nothing was drawn.
  virtual bool ReadPixels(int& /*width*/, int& /*height*/, std::vector<uint8_t>& /*rgba*/) { return false; }
};

class NullRenderBackend : public RenderBackend {
 public:
  bool draws() const override { return false; }
};

}  // namespace bf
