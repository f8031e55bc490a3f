// A camera: field of view, clip planes, a viewport on the screen, and the conversions between
// world, viewport (0..1) and screen points (pixels, origin bottom-left). Camera::main() is the
// enabled camera tagged "MainCamera" (or else the first enabled camera) of the current device.
#pragma once

#include <vector>

#include "platform/render/component_list.h"
#include "platform/render/geometry.h"

namespace bf {

enum class CameraClearFlags { Sky, SolidColor, Depth, Nothing };

class Camera : public ListedComponent<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect rect{0, 0, 1, 1};  // viewport, normalised
  float depth = 0.0f;     // higher draws later (on top)
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half height in world units
  CameraClearFlags clearFlags = CameraClearFlags::Sky;
  Color backgroundColor = Color::FromRGB(0x8FD3FF);
  int cullingMask = ~0;

  static Camera* main();
  static std::vector<Camera*> allCameras();

  Rect pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }
  float aspect() const;

  // Camera space: x right, y up, z forward (left-handed, like the world).
  Matrix4x4 worldToCameraMatrix() const;
  // The matrices for drawing: camera space with z flipped, and an OpenGL-style projection.
  Matrix4x4 viewMatrix() const;
  Matrix4x4 projectionMatrix() const;

  // z of the result: distance in front of the camera, in world units (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // z of the argument: distance in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;
};

}  // namespace bf
