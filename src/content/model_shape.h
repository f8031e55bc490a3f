// One drawn primitive of a procedural model or map: which solid and which colour. The
// object's transform gives its pose and size; the renderer draws it with a mesh of that kind.
#pragma once

#include "content/map_document.h"
#include "platform/core/component.h"

namespace bf::content {

class ModelShape : public Component {
 public:
  ModelShape(ShapeKind kind, Color color) : kind(kind), color(color) {}
  ShapeKind kind;
  Color color;
};

}  // namespace bf::content
