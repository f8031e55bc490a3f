// What one camera sees in one frame, ready for a backend: instanced mesh batches, soft
// sprites (particles, shadows) and ribbons (trails, lines), lights and the look settings.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/geometry.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"

namespace bf {

struct InstanceData {
  float model[16];
  float color[4];
  float params[4];  // rim, emission, unused, unused
};

struct MeshBatch {
  MeshPtr mesh;
  bool transparent = false;
  size_t firstInstance = 0;
  size_t instanceCount = 0;
};

// Vertex of sprites and ribbons. `shape`: 0 solid, 1 soft round sprite, 2 shadow disc.
struct SpriteVertex {
  float position[3];
  float uv[2];
  float shape;
  uint32_t color;  // RGBA8
};

struct FrameLight {
  Vector3 position;  // point lights
  float range = 10.0f;
  Color color;
};

struct RenderFrame {
  // Camera.
  Matrix4x4 view, projection;
  Vector3 cameraPosition;
  Rect viewport;  // pixels
  CameraClearFlags clear = CameraClearFlags::Sky;
  Color background;
  // Lighting.
  Vector3 sunDirection = Vector3(0.4f, 0.8f, -0.3f).normalized();  // towards the sun
  Color sunColor = Color::white();
  std::vector<FrameLight> pointLights;  // the nearest few
  RenderSettings settings;
  bool pixelLighting = true;  // false: lit at the corners, the cheap way
  // Geometry.
  std::vector<InstanceData> instances;
  std::vector<MeshBatch> batches;                                    // solid first, then see-through
  std::vector<SpriteVertex> shadows, alphaSprites, additiveSprites;  // triangles
  // Counters.
  int drawnRenderers = 0, culledRenderers = 0;
  size_t triangles = 0;

  void Clear();
};

uint32_t PackColor(const Color& c);

}  // namespace bf
