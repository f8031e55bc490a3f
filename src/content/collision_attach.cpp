/*
 * Adds physics colliders to a game object: a box set as a trigger, or a mesh collider built from
 * the given triangles.
 */
#include "content/collision_attach.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"

namespace bf::content {

void AttachTriggerBox(GameObject& go, Vector3 size) {
  go.AddComponent<BoxCollider>(size)->SetIsTrigger(true);
}

void AttachStaticMesh(GameObject& go, TriangleMesh mesh) {
  // A mesh without indices adds no component.
  if (mesh.indices.empty()) return;
  go.AddComponent<MeshCollider>()->SetMesh(std::move(mesh.vertices), std::move(mesh.indices));
}

}  // namespace bf::content
