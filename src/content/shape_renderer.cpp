#include "content/shape_renderer.h"

namespace bf::content {

void AttachShapeRenderer(GameObject& /*go*/, ShapeKind /*kind*/, Color /*color*/) {}

void AttachMeshRenderer(GameObject& /*go*/, TriangleMesh /*mesh*/, Color /*color*/) {}

}  // namespace bf::content
