// A soft dark disc on the ground under an object: the cheap shadow of the cartoon look. The
// ground is found through the device's ground probe (the game hooks its physics ray in);
// without one the shadow lies on the plane y = groundHeight.
#pragma once

#include <functional>

#include "platform/render/component_list.h"

namespace bf {

class BlobShadow : public ListedComponent<BlobShadow> {
 public:
  // Finds the ground below `from` within `maxDistance`: its height point and normal.
  using GroundProbe = std::function<bool(Vector3 from, float maxDistance, Vector3& point, Vector3& normal)>;
  static void SetGroundProbe(GroundProbe probe);

  float radius = 0.5f;
  float opacity = 0.35f;
  float maxHeight = 8.0f;  // fades out completely this high above the ground
  float groundHeight = 0.0f;
  Vector3 offset;

  struct Placement {
    Vector3 point, normal;
    float radius, alpha;
  };
  // Where the shadow lies this frame; false when there is no ground in reach.
  bool Place(Placement& out) const;
};

}  // namespace bf
