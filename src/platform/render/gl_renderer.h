// The OpenGL 3.3 core backend: draws scene frames (instanced toon-shaded meshes, sky, sprites)
// and the interface's draw lists into an offscreen target, then shows it in the window. The
// offscreen target is what screenshots read.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/render_backend.h"

namespace bf {

class GlWindow;

class GlRenderer : public RenderBackend {
 public:
  // Takes the window whose context is current; `samples` is the multisampling (0 or 1: none).
  // `keepPicture`: every frame stays readable for screenshots; otherwise a scaled 3D view
  // and the interface draw straight into the window.
  GlRenderer(std::unique_ptr<GlWindow> window, int samples, bool keepPicture = true);
  ~GlRenderer() override;
  bool ok() const { return ok_; }
  const std::string& rendererName() const { return renderer_; }
  GlWindow& window() { return *window_; }

  bool draws() const override { return true; }
  void BeginFrame(int width, int height) override;
  void DrawScene(const RenderFrame& frame) override;
  void DrawOverlay(ImDrawData* data) override;
  void EndFrame() override;
  void SetSceneScale(float scale) override;
  void SetVSync(bool on) override;
  std::string deviceName() const override { return renderer_; }
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
  TextureId RenderToTexture(const RenderFrame& frame, int width, int height) override;
  void ReleaseTexture(TextureId texture) override;
  TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;

 private:
  struct Gpu;
  struct GpuMesh;
  void Resize(int width, int height);
  GpuMesh& Upload(const MeshPtr& mesh);
  void ClearView(const RenderFrame& f);
  void DrawSky(const RenderFrame& f);
  void DrawBatches(const RenderFrame& f);
  void DrawSprites(const RenderFrame& f);
  void SetSceneUniforms(const RenderFrame& f);
  void CollectUnusedMeshes();
  bool scaled() const { return sceneScale_ < 1.0f; }
  // The full-size single-sample target the interface and screenshots use.
  unsigned finalTarget() const;
  void FinishScene();

  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<Gpu> gpu_;
  int samples_;
  bool keepPicture_;
  std::string renderer_;
  int width_ = 0, height_ = 0;
  bool ok_ = false;
  bool hasFrame_ = false;
  float sceneScale_ = 1.0f;
  int sceneWidth_ = 0, sceneHeight_ = 0;
  bool sceneFinished_ = false;
  bool presentDirect_ = false;  // this frame goes straight into the window
  unsigned frame_ = 0;
};

}  // namespace bf
