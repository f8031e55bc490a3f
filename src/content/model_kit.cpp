/*
 * Creates the child objects that models are made of and finds or counts them afterwards. A part
 * carries a ModelShape and a renderer, while a pivot is only a pose.
 */
#include "content/model_kit.h"

#include "content/model_shape.h"
#include "content/shape_renderer.h"

namespace bf::content {

// The size becomes the local scale, so whatever is later parented to this part is scaled by it
// too.
GameObject* AddPart(GameObject& parent, const std::string& name, const Part& part) {
  GameObject* go = GameObject::Create(name, parent.transform());
  go->transform()->SetLocalPosition(part.position);
  go->transform()->SetLocalEulerAngles(part.euler);
  go->transform()->SetLocalScale(part.size);
  go->AddComponent<ModelShape>(part.kind, part.color);
  AttachShapeRenderer(*go, part.kind, part.color);
  return go;
}

GameObject* AddPivot(GameObject& parent, const std::string& name, Vector3 position, Vector3 euler) {
  GameObject* go = GameObject::Create(name, parent.transform());
  go->transform()->SetLocalPosition(position);
  go->transform()->SetLocalEulerAngles(euler);
  return go;
}

// Searches depth first and includes the root; when names repeat, the first match in child order
// wins.
GameObject* FindDeep(GameObject& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (Transform* child : root.transform()->children())
    if (GameObject* found = FindDeep(*child->gameObject(), name)) return found;
  return nullptr;
}

// Pivots carry no ModelShape, so they don't count.
int CountParts(const GameObject& root) {
  return static_cast<int>(root.GetComponentsInChildren<ModelShape>(true).size());
}

}  // namespace bf::content
