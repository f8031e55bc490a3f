/*
 * Computes sizes and positions for an element's children, as a line or as a grid. Children gathers
 * the ones that take part with their wanted sizes; PreferredSize adds these up, and Arrange turns
 * them into positions that PlaceTopLeft writes to each child. Arrange reads the element's own
 * rectangle, so that must be laid out first. Offsets run from the top-left corner, with y negative
 * downwards.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace bf {

// Keeps the order of the transform's children, which is the order of placement. A disabled
// LayoutElement has no say: its sizes and its ignoreLayout are both passed over.
std::vector<LayoutGroup::Child> LayoutGroup::Children(RectTransform& self) const {
  std::vector<Child> out;
  for (Transform* t : self.transform()->children()) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) continue;
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) continue;
    Vector2 size = rt->sizeDelta;
    if (auto* le = go->GetComponent<LayoutElement>(); le && le->enabled()) {
      if (le->ignoreLayout) continue;
      if (le->preferredWidth >= 0) size.x = le->preferredWidth;
      if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    out.push_back({rt, size});
  }
  return out;
}

// Overwrites the child's anchors and size, whatever they were. The pivot is kept and allowed for:
// a 100 by 40 child with a centred pivot and its corner at (10, -20) gets the position (60, -40).
// The size written here is what Children reads next time for a child without a preferred size.
void LayoutGroup::PlaceTopLeft(RectTransform& child, Vector2 topLeft, Vector2 size) {
  child.anchorMin = child.anchorMax = {0, 1};
  child.sizeDelta = size;
  child.anchoredPosition = {topLeft.x + child.pivot.x * size.x, topLeft.y - (1.0f - child.pivot.y) * size.y};
}

// Three children 40 high with spacing 10 and padding 5 above and below need 120 + 20 + 10 = 150.
// The width argument plays no part in a line.
Vector2 LinearLayoutGroup::PreferredSize(RectTransform& self, float) {
  auto kids = Children(self);
  float along = 0, across = 0;
  for (auto& c : kids) {
    along += vertical_ ? c.size.y : c.size.x;
    across = std::max(across, vertical_ ? c.size.x : c.size.y);
  }
  if (!kids.empty()) along += spacing * static_cast<float>(kids.size() - 1);
  float padX = padding.left + padding.right, padY = padding.top + padding.bottom;
  return vertical_ ? Vector2(across + padX, along + padY) : Vector2(along + padX, across + padY);
}

void LinearLayoutGroup::Arrange(RectTransform& self) {
  Rect r = self.rect();
  Vector2 inner(r.width - padding.left - padding.right, r.height - padding.top - padding.bottom);
  auto kids = Children(self);
  Vector2 need = PreferredSize(self, r.width);
  // Alignment moves the whole run along its axis, and each child across it.
  float ax = AnchorX(childAlignment), ay = AnchorYFromTop(childAlignment);
  // `need` includes the padding, so it is taken off again before comparing with the inner room. A
  // run of 140 in a room of 200 starts 30 in when the factor is 0.5.
  float cursor = vertical_ ? (inner.y - (need.y - padding.top - padding.bottom)) * ay
                           : (inner.x - (need.x - padding.left - padding.right)) * ax;
  // A run longer than the room starts at the padding and overflows at the far end, instead of
  // being pushed out before the start.
  cursor = std::max(0.0f, cursor);
  for (auto& c : kids) {
    Vector2 size = c.size;
    // Expansion works only across the line; the flag for the line's own direction changes nothing.
    if (childForceExpandWidth && vertical_) size.x = inner.x;
    if (childForceExpandHeight && !vertical_) size.y = inner.y;
    Vector2 topLeft = vertical_ ? Vector2(padding.left + (inner.x - size.x) * ax, -(padding.top + cursor))
                                : Vector2(padding.left + cursor, -(padding.top + (inner.y - size.y) * ay));
    PlaceTopLeft(*c.rt, topLeft, size);
    cursor += (vertical_ ? size.y : size.x) + spacing;
  }
}

// The result is at least 1, which the callers rely on when they divide by it. Seven children in 3
// fixed rows give 3 columns.
int GridLayoutGroup::Columns(float width, int count) const {
  if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
  if (constraint == Constraint::FixedRowCount)
    return std::max(1, static_cast<int>(std::ceil(static_cast<float>(count) / std::max(1, constraintCount))));
  float inner = width - padding.left - padding.right;
  // A row has one gap fewer than cells, hence the added spacing: width 320 with cells of 100 and
  // gaps of 10 gives 330 / 110 = 3. The small constant keeps an exact fit from rounding down a
  // column.
  return std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
}

Vector2 GridLayoutGroup::PreferredSize(RectTransform& self, float width) {
  int n = static_cast<int>(Children(self).size());
  int cols = Columns(width, n);
  int rows = n == 0 ? 0 : (n + cols - 1) / cols;
  // A part-filled single row is only as wide as its children. An empty grid still asks for one
  // cell of width, but no rows.
  int usedCols = std::min(cols, std::max(n, 1));
  return {padding.left + padding.right + usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x,
          padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void GridLayoutGroup::Arrange(RectTransform& self) {
  auto kids = Children(self);
  int cols = Columns(self.rect().width, static_cast<int>(kids.size()));
  for (size_t i = 0; i < kids.size(); ++i) {
    // Fills row by row: with 3 columns, index 4 lands in column 1 of row 1.
    int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    Vector2 topLeft(padding.left + col * (cellSize.x + spacing.x),
                    -(padding.top + row * (cellSize.y + spacing.y)));
    PlaceTopLeft(*kids[i].rt, topLeft, cellSize);
  }
}

}  // namespace bf
