// World objects: explosive props, mines, loot boxes, flags and flag points, billboards,
// damage zones, pickups, and the sandbox's props, buildings, pets, memes and food.
#pragma once

#include <string>
#include <vector>

#include "content/model_params.h"
#include "platform/core/game_object.h"

namespace bf::content {

// Styles understood by BuildProp.
const std::vector<std::string>& PropStyles();
bool IsPropStyle(const std::string& style);
// Builds `style` under `root` (standing on the root's origin). Unknown styles give a crate.
void BuildProp(GameObject& root, const std::string& style, const ModelParams& params);

}  // namespace bf::content
