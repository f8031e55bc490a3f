/*
 * Turns a camera's settings and its object's position and rotation into drawing matrices and point
 * conversions. Viewport points are the middle step: world points are projected to them, and
 * pixelRect then scales them to screen pixels, with the way back running the same steps in
 * reverse. The camera stores no computed matrices, so a changed field or screen size counts from
 * the next call.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/input/screen.h"

namespace bf {

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : ComponentList<Camera>::Current().items()) {
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::allCameras() {
  auto cams = ComponentList<Camera>::Current().items();
  // The sort works on a copy, so the shared list keeps its order; cameras of equal depth stay in
  // list order.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cams;
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  // At least one pixel each way, so aspect() and ScreenToViewportPoint never divide by zero.
  return {x0 * w, y0 * h, std::max(1.0f, (x1 - x0) * w), std::max(1.0f, (y1 - y0) * h)};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.width / r.height;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Scale is fixed at one, so a scaled object does not stretch the view.
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).Inverse();
}

Matrix4x4 Camera::viewMatrix() const {
  Matrix4x4 flip;
  flip.at(2, 2) = -1.0f;
  return flip * worldToCameraMatrix();
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 c = worldToCameraMatrix().MultiplyPoint3x4(world);
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return {c.x / (2 * w) + 0.5f, c.y / (2 * h) + 0.5f, c.z};
  }
  float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // A point level with the camera would divide by zero.
  float z = std::fabs(c.z) > 1e-6f ? c.z : 1e-6f;
  // With a 90 degree field of view and aspect 1, camera point (1, 0, 2) gives (0.75, 0.5, 2).
  return {c.x / (z * t * aspect()) * 0.5f + 0.5f, c.y / (z * t) * 0.5f + 0.5f, c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  Vector3 c;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    c = {(v.x - 0.5f) * 2 * w, (v.y - 0.5f) * 2 * h, v.z};
  } else {
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    c = {(v.x - 0.5f) * 2 * v.z * t * aspect(), (v.y - 0.5f) * 2 * v.z * t, v.z};
  }
  return transform()->position() + transform()->rotation() * c;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  return {(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
  // Rays start on the near plane, not at the camera itself.
  Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  if (orthographic) return {nearPoint, transform()->forward()};
  Vector3 origin = transform()->position();
  return {nearPoint, (nearPoint - origin).normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace bf
