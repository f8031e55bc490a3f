// Pictures of objects for buttons: draws one object alone, fitted into a square from a
// three-quarter view above its front, into a texture the interface can show.
#pragma once

#include "platform/core/game_object.h"
#include "platform/render/render_backend.h"

namespace bf {

struct IconView {
  // From the object towards the camera; the object's front faces +z.
  Vector3 direction = Vector3(0.55f, 0.4f, 1.0f);
  float fieldOfView = 25.0f;
  float fill = 0.92f;  // share of the picture the object's bounding sphere spans
};

class IconRenderer {
 public:
  // The layer the object is moved to while it is drawn, seen by nothing else.
  static constexpr int ICON_LAYER = 31;
  static constexpr int DEFAULT_SIZE = 160;

  // Whether the current device draws at all (headless devices get no icons).
  static bool Available();
  // Draws `subject` and everything under it into a new size x size texture of the current
  // device's renderer. Moves the subject's objects to ICON_LAYER. 0 headless, or when the
  // subject has nothing to draw.
  static TextureId Render(GameObject& subject, int size = DEFAULT_SIZE, const IconView& view = {});
};

}  // namespace bf
