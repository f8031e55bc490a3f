/*
 * Draws one object alone into a texture by building a throwaway camera in front of it. The
 * subject's visible meshes give a bounding box, the box's half diagonal gives a sphere, and the
 * sphere sets how far the camera stands back. The layer move must come before the draw, since the
 * camera sees ICON_LAYER only.
 */
#include "platform/render/icon_renderer.h"

#include <cmath>

#include "platform/core/device.h"
#include "platform/core/general_utils.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"

namespace bf {

namespace {

// Leaves `out` untouched when it returns false, so callers must check the result first.
bool SubjectBounds(GameObject& subject, Bounds& out) {
  bool any = false;
  for (MeshRenderer* r : subject.GetComponentsInChildren<MeshRenderer>()) {
    if (!r->mesh || !r->visible) continue;
    Bounds b = r->worldBounds();
    if (!any) {
      out = b;
      any = true;
    } else {
      out.Encapsulate(b.min());
      out.Encapsulate(b.max());
    }
  }
  return any;
}

}  // namespace

bool IconRenderer::Available() {
  auto* renderer = Device::Current().GetSystem<RenderSystem>();
  return renderer && renderer->windowed();
}

TextureId IconRenderer::Render(GameObject& subject, int size, const IconView& view) {
  if (!Available() || size <= 0) return 0;
  auto* renderer = Device::Current().GetSystem<RenderSystem>();
  Bounds bounds;
  if (!SubjectBounds(subject, bounds)) return 0;
  GeneralUtils::SetLayerRecursively(&subject, ICON_LAYER);

  float radius = std::max(bounds.extents.magnitude(), 0.01f);
  float halfFov = view.fieldOfView * 0.5f * Mathf::Deg2Rad;
  // A sphere touches the view cone at radius / sin(half angle). With radius 1, 25 degrees and fill
  // 0.92 that is 4.62 / 0.92, about 5.02, with clip planes near 3.02 and 7.02.
  float distance = radius / std::sin(halfFov) / std::max(view.fill, 0.1f);
  GameObject* eye = GameObject::Create("IconCamera");
  auto* camera = eye->AddComponent<Camera>();
  camera->fieldOfView = view.fieldOfView;
  camera->nearClipPlane = std::max(0.01f, distance - radius * 2.0f);
  camera->farClipPlane = distance + radius * 2.0f;
  camera->cullingMask = 1 << ICON_LAYER;
  camera->clearFlags = CameraClearFlags::Nothing;
  eye->transform()->SetPosition(bounds.center + view.direction.normalized() * distance);
  eye->transform()->LookAt(bounds.center);
  TextureId texture = renderer->RenderToTexture(*camera, size, size);
  Device::Current().world().DestroyImmediate(eye);
  return texture;
}

}  // namespace bf
