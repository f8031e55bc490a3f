// Automatic placement of an element's children: a vertical or horizontal list, or a grid, with
// padding, spacing and alignment; and a fitter that sizes an element to what its list needs
// (the content of a scroll view).
#pragma once

#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_anchor.h"

namespace bf {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Overrides the size a list gives a child, or leaves the child out of the list.
class LayoutElement : public Component {
 public:
  float preferredWidth = -1, preferredHeight = -1;  // -1: the child's own size
  bool ignoreLayout = false;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // Places the children inside `self` (already laid out).
  virtual void Arrange(RectTransform& self) = 0;
  // The size the children need, given the width the element will have.
  virtual Vector2 PreferredSize(RectTransform& self, float width) = 0;

 protected:
  struct Child {
    RectTransform* rt;
    Vector2 size;
  };
  std::vector<Child> Children(RectTransform& self) const;
  static void PlaceTopLeft(RectTransform& child, Vector2 topLeft, Vector2 size);
};

class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = false, childForceExpandHeight = false;
  void Arrange(RectTransform& self) override;
  Vector2 PreferredSize(RectTransform& self, float width) override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  void Arrange(RectTransform& self) override;
  Vector2 PreferredSize(RectTransform& self, float width) override;
  int Columns(float width, int count) const;
};

class ContentSizeFitter : public Component {
 public:
  bool fitHorizontal = false, fitVertical = true;
};

}  // namespace bf
