/*
 * Places a disc on the ground found by the device's shared probe, or on a flat plane when none is
 * set, and fades it with height.
 */
#include "platform/render/blob_shadow.h"

#include "platform/core/game_object.h"

namespace bf {

namespace {
struct GroundProbeHolder {
  BlobShadow::GroundProbe probe;
};
}  // namespace

void BlobShadow::SetGroundProbe(GroundProbe probe) {
  Device::Current().Get<GroundProbeHolder>().probe = std::move(probe);
}

bool BlobShadow::Place(Placement& out) const {
  Vector3 from = transform()->position() + offset;
  Vector3 point{from.x, groundHeight, from.z}, normal = Vector3::up();
  auto& probe = Device::Current().Get<GroundProbeHolder>().probe;
  if (probe) {
    if (!probe(from, maxHeight, point, normal)) return false;
  } else if (from.y < groundHeight - 0.01f) {
    return false;
  }
  float height = std::max(0.0f, from.y - point.y);
  if (height >= maxHeight) return false;
  // At height 2 with maxHeight 8, k is 0.75: radius grows by 10% and opacity falls to 75%.
  float k = 1.0f - height / maxHeight;
  out = {point, normal.normalized(), radius * (1.0f + 0.4f * (1.0f - k)), opacity * k};
  return true;
}

}  // namespace bf
