/*
 * Offers itself as the device's camera window while it exists, reports where aim rays start and
 * recolours its images when the cameras switch the highlight.
 */
#include "camera_input/aim_marker.h"

#include "platform/core/game_object.h"
#include "platform/input/screen.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace bf {

void AimMarker::Awake() {
  CameraInputSeams& links = CameraInputSeams::Current();
  // An already registered window keeps its place, and OnDestroy clears the entry only if it is
  // still this marker.
  if (!links.gameWindow) links.gameWindow = this;
  Paint(normalColor);
}

void AimMarker::OnDestroy() {
  CameraInputSeams& links = CameraInputSeams::Current();
  if (links.gameWindow == this) links.gameWindow = nullptr;
}

Vector2 AimMarker::AimScreenPosition() const {
  const RectTransform* rt = GetComponent<RectTransform>();
  // Before layout, or while hidden, the rectangle is not used and the screen's middle stands in.
  if (rt && rt->laidOut() && gameObject()->activeInHierarchy()) return rt->screenCenter();
  return {Screen::width() * 0.5f, Screen::height() * 0.5f};
}

void AimMarker::HighlightAim() {
  highlighted = true;
  Paint(highlightColor);
}

void AimMarker::DeHighlightAim() {
  highlighted = false;
  Paint(normalColor);
}

void AimMarker::Paint(Color c) {
  // Each image keeps its own alpha, so faded parts stay faded.
  for (Image* img : gameObject()->GetComponentsInChildren<Image>(true))
    img->color = {c.r, c.g, c.b, img->color.a};
}

}  // namespace bf
