/*
 * Groups eligible renderers by map cell and material, appends their meshes in world space, then
 * creates one child object of the root per group. Flags on both the sources and the results keep a
 * second pass from merging them again.
 */
#include "platform/render/static_batcher.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/mesh_renderer.h"

namespace bf {

namespace {
using CellKey = std::tuple<int, int, int, int>;  // cell x, cell z, rim and emission (in hundredths)

// Floor keeps cells equal in size across zero: x = -10 falls in cell -1 and x = 10 in cell 0,
// where plain truncation would put both in 0.
CellKey KeyOf(const MeshRenderer& r) {
  Vector3 c = r.transform()->position();
  return {static_cast<int>(std::floor(c.x / StaticBatcher::CELL_SIZE)),
          static_cast<int>(std::floor(c.z / StaticBatcher::CELL_SIZE)),
          Mathf::RoundToInt(r.material.rim * 100), Mathf::RoundToInt(r.material.emission * 100)};
}
}  // namespace

int StaticBatcher::Combine(GameObject* root) {
  if (!root) return 0;
  std::map<CellKey, MeshPtr> cells;
  for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
    if (r->batched || r->combined || !r->mesh || r->material.transparent || !r->enabled()) continue;
    auto& mesh = cells[KeyOf(*r)];
    if (!mesh) mesh = std::make_shared<Mesh>();
    // Colour goes into the vertices, so it needs no place in the key; rim and emission stay per
    // material and do.
    mesh->Append(*r->mesh, r->transform()->localToWorldMatrix(), r->material.color);
    r->batched = true;
  }
  int index = 0;
  for (auto& [key, mesh] : cells) {
    GameObject* go = GameObject::Create("StaticBatch" + std::to_string(index++), nullptr);
    go->transform()->SetParent(root->transform(), false);
    // The batch mesh is in world space; its object must sit at the world origin.
    go->transform()->SetPosition(Vector3::zero());
    go->transform()->SetRotation(Quaternion::identity());
    Vector3 s = root->transform()->lossyScale();
    // Cancels the scale inherited from the root, which the vertices already contain: a root scale
    // of 2 gives 0.5 here.
    go->transform()->SetLocalScale({1.0f / s.x, 1.0f / s.y, 1.0f / s.z});
    Material m;
    m.rim = static_cast<float>(std::get<2>(key)) / 100.0f;
    m.emission = static_cast<float>(std::get<3>(key)) / 100.0f;
    auto* renderer = go->AddComponent<MeshRenderer>(mesh, m);
    renderer->combined = true;
    renderer->castShadows = false;
  }
  return index;
}

}  // namespace bf
