// Gathers what a camera sees on the current device into a RenderFrame: culls mesh renderers
// against the view, groups them by mesh into instanced batches, and turns particles, trails,
// lines and blob shadows into camera-facing sprites.
#pragma once

#include <unordered_map>

#include "platform/render/camera.h"
#include "platform/render/render_frame.h"

namespace bf {

class FrameBuilder {
 public:
  static constexpr int MAX_POINT_LIGHTS = 4;
  // Curved primitives farther than the quality level's detail distance (times their size)
  // draw with fewer triangles; the level also sets the point lights and blob shadows drawn.
  // Fills `out` (cleared first; its buffers keep their capacity between frames).
  void Build(const Camera& camera, RenderFrame& out);

 private:
  struct Item {
    const MeshPtr* mesh;
    bool transparent;
    const class MeshRenderer* renderer;
    Matrix4x4 model;
  };
  void CollectLights(const Camera& camera, RenderFrame& out);
  void CollectMeshes(const Camera& camera, RenderFrame& out);
  void CollectSprites(const Camera& camera, RenderFrame& out);
  const MeshPtr* Lod(const MeshPtr& mesh);
  std::vector<Item> items_;
  std::unordered_map<const Mesh*, MeshPtr> lods_;  // null: no coarse version
};

}  // namespace bf
