// The root of an interface: lays its element tree out over the screen, scaled from a reference
// resolution, and keeps the paint order that pointer hits follow in reverse (what is painted
// last is hit first). Canvases with a higher sorting order sit on top.
#pragma once

#include <vector>

#include "platform/render/component_list.h"
#include "platform/ui/graphic.h"

namespace bf {

class Camera;

class Canvas : public ListedComponent<Canvas> {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  int sortingOrder = 0;
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
  float constantScaleFactor = 1.0f;
  Camera* worldCamera = nullptr;  // kept for screen-rectangle helpers; overlays ignore it

  // Interface units -> screen pixels.
  float scaleFactor() const;
  // The canvas size in interface units.
  Vector2 size() const;
  void UpdateLayout();
  // Lays out every canvas of the current device now.
  static void ForceUpdateCanvases();
  // Lays out only the elements from the outermost canvas down to `rt`, all that its screen
  // rectangle depends on; the rest of the tree and the hit-test order keep the last layout.
  static void LayoutPathTo(const RectTransform& rt);

  struct Entry {
    Graphic* graphic;
    Rect clip;  // screen pixels; empty = none
    float alpha;
    bool blocksRaycasts;
  };
  const std::vector<Entry>& entries() const { return entries_; }

  void Awake() override;

 private:
  struct Frame {
    Rect rect;
    Affine2D toCanvas;
    Rect clip;
    float alpha;
    bool blocks;
  };
  Frame RootFrame(float scale);
  // Places one element under its parent's frame and returns its own frame.
  Frame PlaceNode(Transform* t, const Frame& parent, float scale);
  void LayoutNode(Transform* t, const Frame& parent, float scale);
  std::vector<Entry> entries_;
};

}  // namespace bf
