/*
 * Turns touches and the mouse into pointer events on widgets and paints the canvases into the
 * device's overlay. ReadInput lays out first, then sends each touch through ProcessTouch into
 * Press, Move or Release, and ends with hover and scroll. RaycastAll walks canvases and entries in
 * the reverse of the order Paint draws them, so what is drawn last is hit first. State that lasts
 * between frames is kept per finger in pointers_ and heldObjects_, and for the mouse in hovered_.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/overlay_layer.h"
#include "platform/render/render_quality.h"
#include "platform/ui/canvas.h"
#include "platform/ui/immediate_gui.h"

namespace bf {

UiSystem::UiSystem() {
  // The lambda captures this, so the id is kept for the destructor to remove the painter before
  // the object goes.
  painterId_ = OverlayLayer::Current().AddPainter(0, [this](OverlayFrame& f) { Paint(f); });
}

UiSystem::~UiSystem() { OverlayLayer::Current().RemovePainter(painterId_); }

UiSystem& UiSystem::Current() { return Device::Current().GetOrAddSystem<UiSystem>(); }

std::vector<Canvas*> UiSystem::SortedCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : ComponentList<Canvas>::Current().items()) {
    Transform* p = c->transform()->parent();
    // The search starts at the parent, so a canvas does not find itself. Canvases nested under
    // another one are left out here.
    if (!p || !p->gameObject()->GetComponentInParent<Canvas>()) out.push_back(c);
  }
  // A stable sort keeps canvases of equal sortingOrder in list order, so drawing and hit testing
  // agree on which one is on top.
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

std::vector<GameObject*> UiSystem::RaycastAll(Vector2 screen) const {
  // True only before the first on-demand layout. Later raycasts reuse the last rectangles, and
  // Press is what refreshes them.
  if (layoutOnDemand && laidOutFrame_ < 0) EnsureLayout();
  std::vector<GameObject*> hits;
  auto canvases = SortedCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const auto& entries = (*it)->entries();
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
      Graphic* g = e->graphic;
      if (!e->blocksRaycasts || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
      // A clip with no width counts as no clip at all, not as one that hides everything.
      if (e->clip.width > 0 && !e->clip.Contains(screen)) continue;
      auto* rt = g->rectTransform();
      if (rt && rt->ContainsScreenPoint(screen)) hits.push_back(g->gameObject());
    }
  }
  return hits;
}

GameObject* UiSystem::Raycast(Vector2 screen) const {
  auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

bool UiSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  if (it != pointers_.end()) return it->second.pointerEnter != nullptr;
  // A finger that is not down has no entry; id 0 then falls back to what the mouse hovers, and
  // other ids give false.
  return pointerId == 0 && hovered_;
}

bool UiSystem::IsPointerOverGameObject() const {
  for (auto& [id, d] : pointers_)
    if (d.pointerEnter) return true;
  return static_cast<bool>(hovered_);
}

void UiSystem::EnsureLayout() const {
  if (laidOutFrame_ == Time::frameCount()) return;
  // Marked before the layout runs, so a call that comes back here during it returns at once
  // instead of recursing.
  laidOutFrame_ = Time::frameCount();
  Canvas::ForceUpdateCanvases();
}

void UiSystem::EnsureLayoutOf(const RectTransform& rt) const {
  if (laidOutFrame_ != Time::frameCount()) Canvas::LayoutPathTo(rt);
}

void UiSystem::ReadInput() {
  if (!layoutOnDemand) Canvas::ForceUpdateCanvases();
  if (!sendPointerEvents) return;
  // A copy: handlers may build or destroy widgets.
  std::vector<Touch> touches = Input::touches();
  for (const Touch& t : touches) ProcessTouch(t);
  ProcessHover();
}

void UiSystem::Press(PointerEventData& d) {
  if (layoutOnDemand) EnsureLayout();
  GameObject* hit = Raycast(d.position);
  d.pointerEnter = d.rawPointerPress = hit;
  d.pressPosition = d.position;
  d.eligibleForClick = true;
  d.dragging = false;
  d.useDragThreshold = true;
  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  // A widget that takes clicks but not presses still becomes pointerPress, because Release
  // compares that object with the click handler under the finger.
  d.pointerPress = down ? down : click;
  d.pointerDrag = FindHandler<IDragHandler>(hit);
  // Pressing empty space passes null here, which clears the selection.
  SetSelectedGameObject(d.pointerPress ? d.pointerPress.get() : hit);
  if (down) SendToHandlers<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void UiSystem::Move(PointerEventData& d) {
  d.pointerEnter = Raycast(d.position);
  if (!d.pointerDrag) return;
  // With the default threshold of 10, a finger that has moved by (6, 8) is at distance 10 and
  // starts the drag; (6, 7) is about 9.2 and does not.
  if (!d.dragging &&
      (!d.useDragThreshold || (d.position - d.pressPosition).magnitude() >= pixelDragThreshold)) {
    d.dragging = true;
    SendToHandlers<IBeginDragHandler>(d.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    // Dragging something else than what was pressed releases the press without a click.
    if (d.pointerPress && d.pointerPress != d.pointerDrag) {
      SendToHandlers<IPointerUpHandler>(d.pointerPress.get(),
                                        [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.pointerPress = nullptr;
      d.eligibleForClick = false;
    }
  }
  if (d.dragging && d.pointerDrag && d.delta.sqrMagnitude() > 0.0f)
    SendToHandlers<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void UiSystem::Release(PointerEventData& d, bool canceled) {
  GameObject* hit = Raycast(d.position);
  if (d.pointerPress)
    SendToHandlers<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  if (!canceled && d.pointerPress && d.eligibleForClick && d.pointerPress == click) {
    double now = Time::realtimeSinceStartup();
    d.clickCount = now - d.clickTime < 0.3 ? d.clickCount + 1 : 1;
    d.clickTime = now;
    SendToHandlers<IPointerClickHandler>(d.pointerPress.get(),
                                         [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  if (d.dragging && d.pointerDrag)
    SendToHandlers<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
}

void UiSystem::ProcessTouch(const Touch& t) {
  auto& d = pointers_[t.fingerId];
  // The objects a held pointer remembers may have gone since its last frame (a scene change).
  auto& held = heldObjects_[t.fingerId];
  d.pointerPress = held.press.get();
  d.rawPointerPress = held.rawPress.get();
  d.pointerDrag = held.drag.get();
  d.pointerId = t.fingerId;
  // Taken before the stored position is overwritten on the next line.
  d.delta = t.position - d.position;
  d.position = t.position;
  switch (t.phase) {
    case TouchPhase::Began:
      // A new finger has no earlier position, so the difference computed above means nothing.
      d.delta = {};
      Press(d);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      Move(d);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      // The last movement reaches the drag handlers before the release ends the drag.
      Move(d);
      Release(d, t.phase == TouchPhase::Canceled);
      pointers_.erase(t.fingerId);
      heldObjects_.erase(t.fingerId);
      // The erases leave d and held dangling, so this must return and not reach the write-back
      // below.
      return;
  }
  // Press and Move may have changed these, and the next frame reads them back from here.
  held = {Ref<GameObject>(d.pointerPress), Ref<GameObject>(d.rawPointerPress),
          Ref<GameObject>(d.pointerDrag)};
}

void UiSystem::ProcessHover() {
  auto& input = Input::state();
  if (!input.mousePresent()) return;
  GameObject* now = Raycast(input.mousePosition());
  PointerEventData d;
  d.pointerId = -1;
  d.position = input.mousePosition();
  if (now != hovered_.get()) {
    GameObject* before = FindHandler<IPointerExitHandler>(hovered_.get());
    GameObject* after = FindHandler<IPointerEnterHandler>(now);
    // Handlers are compared, not hits: moving between two children of a button that handles both
    // enter and exit finds the same object twice and sends nothing.
    if (before != after) {
      if (before)
        SendToHandlers<IPointerExitHandler>(before, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
      if (after)
        SendToHandlers<IPointerEnterHandler>(after, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
    hovered_.Reset(now);
  }
  Vector2 wheel = input.scrollDelta();
  if (now && wheel.sqrMagnitude() > 0.0f)
    if (GameObject* target = FindHandler<IScrollHandler>(now))
      SendToHandlers<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(d, wheel); });
}

void UiSystem::Render() {
  ImmediateGui::RunFrame();
  // Picks up what changed since ReadInput, so Paint works from current rectangles.
  if (!layoutOnDemand) Canvas::ForceUpdateCanvases();
}

void UiSystem::Paint(OverlayFrame& frame) {
  UiPainter painter(frame.drawList, frame.height, RenderQuality::Current().settings().curveDetail);
  for (Canvas* canvas : SortedCanvases()) {
    for (const auto& e : canvas->entries()) {
      Graphic* g = e.graphic;
      auto* rt = g->rectTransform();
      if (!rt || !rt->laidOut() || !g->isActiveAndEnabled()) continue;
      painter.SetSpace(rt->localToCanvas(), rt->scaleFactor());
      painter.PushClip(e.clip);
      Rect r = rt->rect();
      // Scales about the centre: 100x40 at 1.2 gives half sizes 60 and 24, so 120x48. Only the
      // painted rectangle changes; hit testing still uses the unscaled one.
      if (g->paintScale != 1.0f) {
        Vector2 c = r.center(), h = r.size() * (0.5f * g->paintScale);
        r = {c.x - h.x, c.y - h.y, h.x * 2, h.y * 2};
      }
      g->Paint(painter, r, e.alpha);
      painter.PopClip();
    }
  }
  // Painted last, so it lies over every canvas.
  ImmediateGui::Paint(frame);
}

}  // namespace bf
