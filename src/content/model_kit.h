// Small helpers the model builders share: a coloured primitive part or an empty pivot under a
// parent object, posed in the parent's space.
#pragma once

#include <string>

#include "content/map_document.h"
#include "platform/core/game_object.h"

namespace bf::content {

struct Part {
  ShapeKind kind = ShapeKind::Box;
  Vector3 position;
  Vector3 size{1, 1, 1};
  Color color = Color::white();
  Vector3 euler;
};

// A child object that draws one primitive.
GameObject* AddPart(GameObject& parent, const std::string& name, const Part& part);
// An empty child used as an anchor (muzzle, seat, camera pivot, clothing slot).
GameObject* AddPivot(GameObject& parent, const std::string& name, Vector3 position, Vector3 euler = {});
// A child transform by name anywhere below `root`, or null.
GameObject* FindDeep(GameObject& root, const std::string& name);
// Every drawn part below `root` (its own included).
int CountParts(const GameObject& root);

}  // namespace bf::content
