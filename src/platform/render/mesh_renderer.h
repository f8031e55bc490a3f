// Draws a mesh at its object's transform with a cartoon material. Primitives share one mesh
// per kind, so thousands of them draw in a handful of instanced batches.
#pragma once

#include <string>

#include "platform/render/component_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace bf {

class MeshRenderer : public ListedComponent<MeshRenderer> {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr m, Material mat) : mesh(std::move(m)), material(mat) {}

  MeshPtr mesh;
  Material material;
  bool castShadows = true;
  // Set by the static batcher once the mesh has been merged into a batch.
  bool batched = false;
  // True on the merged meshes the batcher makes.
  bool combined = false;
  // Layers seen by a camera's culling mask.
  bool visible = true;

  Bounds worldBounds() const;
};

// An object with a primitive's mesh renderer, like the engine's "create primitive".
GameObject* CreatePrimitive(PrimitiveType type, const std::string& name = "", Transform* parent = nullptr,
                            Color color = Color::white());

}  // namespace bf
