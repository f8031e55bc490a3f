/*
 * Turns a tree of elements into screen rectangles and a flat paint list. A root frame is made from
 * the screen size, and each element derives its own frame from its parent's, passing transform,
 * clip, alpha and hit blocking downwards. A full layout also rebuilds the entries, while a path
 * layout only refreshes the rectangles leading to one element. Both go through RootFrame and
 * PlaceNode, so they agree on placement.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/input/screen.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/ui_system.h"

namespace bf {

namespace {
// An empty first rectangle means "no clip yet", so the second is returned unchanged.
Rect Intersect(const Rect& a, const Rect& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // An empty overlap still clips everything: keep a tiny rectangle off to the side.
  if (x1 <= x0 || y1 <= y0) return {-10, -10, 0.001f, 0.001f};
  return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

void Canvas::Awake() {
  Device::Current().GetOrAddSystem<UiSystem>();
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(1e-3f, constantScaleFactor);
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float lw = std::log2(w / std::max(1.0f, referenceResolution.x));
  float lh = std::log2(h / std::max(1.0f, referenceResolution.y));
  // Blending logarithms treats doubling and halving evenly. On a 2560x720 screen with a 1280x720
  // reference and a match of 0.5, the logs are 1 and 0, giving 2^0.5, about 1.41.
  return std::exp2(Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
}

Vector2 Canvas::size() const {
  float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Canvas::Frame Canvas::RootFrame(float scale) {
  Vector2 sz = size();
  // The root rectangle is centred on its origin, and the translation moves that origin to half the
  // canvas size, so canvas coordinates start at a corner. The empty clip means none.
  Frame root{{-sz.x * 0.5f, -sz.y * 0.5f, sz.x, sz.y}, Affine2D::Translate(sz * 0.5f), {}, 1.0f, true};
  GetComponent<RectTransform>()->SetLayout(root.rect, root.toCanvas, this, scale);
  if (auto* g = GetComponent<CanvasGroup>(); g && g->enabled())
    root.alpha = g->alpha, root.blocks = g->blocksRaycasts;
  return root;
}

void Canvas::UpdateLayout() {
  entries_.clear();
  if (!GetComponent<RectTransform>()) return;
  float s = scaleFactor();
  Frame self = RootFrame(s);
  // The canvas's own graphics are added before its children, so they are painted underneath.
  for (Graphic* g : gameObject()->GetComponents<Graphic>())
    if (g->enabled()) entries_.push_back({g, {}, self.alpha, self.blocks});
  for (Transform* child : transform()->children()) LayoutNode(child, self, s);
}

Canvas::Frame Canvas::PlaceNode(Transform* t, const Frame& parent, float scale) {
  GameObject* go = t->gameObject();
  Frame f = parent;
  if (auto* rt = go->GetComponent<RectTransform>()) {
    Vector2 span = rt->anchorMax - rt->anchorMin;
    if (auto* fit = go->GetComponent<ContentSizeFitter>(); fit && fit->enabled())
      if (auto* group = go->GetComponent<LayoutGroup>(); group && group->enabled()) {
        Vector2 need = group->PreferredSize(*rt, parent.rect.width * span.x + rt->sizeDelta.x);
        // Solves size = parent * span + sizeDelta for sizeDelta. With a 300 wide parent, a span of
        // 1 and a needed width of 250, it becomes -50.
        if (fit->fitHorizontal) rt->sizeDelta.x = need.x - parent.rect.width * span.x;
        if (fit->fitVertical) rt->sizeDelta.y = need.y - parent.rect.height * span.y;
      }
    Vector2 pmin = parent.rect.min(), psize = parent.rect.size();
    Vector2 amin = pmin + Mul(psize, rt->anchorMin), amax = pmin + Mul(psize, rt->anchorMax);
    Vector2 size = Mul(psize, span) + rt->sizeDelta;
    Vector2 ref = amin + Mul(amax - amin, rt->pivot);
    Vector3 ls = t->localScale();
    // Applied right to left: scale, then rotate about the pivot, then move to the anchor reference
    // point.
    Affine2D local = Affine2D::Translate(ref + rt->anchoredPosition) *
                     Affine2D::Rotation(t->localRotation()) * Affine2D::Scale({ls.x, ls.y});
    f.toCanvas = parent.toCanvas * local;
    f.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    rt->SetLayout(f.rect, f.toCanvas, this, scale);
    // Runs after this element's rectangle is set and before its children are placed.
    if (auto* group = go->GetComponent<LayoutGroup>(); group && group->enabled()) group->Arrange(*rt);
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled())
      f.clip = Intersect(parent.clip, rt->laidOutScreenRect());
  }
  if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) {
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Blocking, once off, stays off further
    // down.
    f.alpha *= g->alpha;
    f.blocks = f.blocks && g->blocksRaycasts;
  }
  return f;
}

void Canvas::LayoutNode(Transform* t, const Frame& parent, float scale) {
  GameObject* go = t->gameObject();
  // Skips the whole subtree, so hidden elements keep their previous rectangles and get no entries.
  if (!go->activeSelf()) return;
  Frame f = PlaceNode(t, parent, scale);
  for (Graphic* g : go->GetComponents<Graphic>())
    if (g->enabled())
      entries_.push_back({g, parent.clip.width > 0 ? parent.clip : Rect{}, f.alpha, f.blocks});
  // A mask clips what is inside it, and itself only by its own parents' masks (above).
  for (Transform* child : t->children()) LayoutNode(child, f, scale);
}

void Canvas::LayoutPathTo(const RectTransform& rt) {
  std::vector<Transform*> path;  // from `rt` up to the outermost canvas
  Canvas* outermost = nullptr;
  size_t canvasAt = 0;
  for (Transform* t = rt.transform(); t; t = t->parent()) {
    path.push_back(t);
    // Each canvas found higher up replaces the last, so the outermost one wins.
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) outermost = c, canvasAt = path.size() - 1;
  }
  // What a whole layout would skip: a canvas switched off, or a hidden element on the way.
  if (!outermost || !outermost->isActiveAndEnabled() || !outermost->GetComponent<RectTransform>()) return;
  for (size_t i = 0; i < canvasAt; ++i)
    if (!path[i]->gameObject()->activeSelf()) return;
  float s = outermost->scaleFactor();
  Frame f = outermost->RootFrame(s);
  // Walks from just below the canvas down to index 0, which is the requested element itself.
  for (size_t i = canvasAt; i-- > 0;) f = outermost->PlaceNode(path[i], f, s);
}

void Canvas::ForceUpdateCanvases() {
  // A nested canvas is skipped here because its outermost canvas lays it out as part of its own
  // tree.
  for (Canvas* c : ComponentList<Canvas>::Current().items())
    if (!c->transform()->parent() || !c->transform()->parent()->gameObject()->GetComponentInParent<Canvas>())
      c->UpdateLayout();
}

}  // namespace bf
