// Cartoon characters: the player body with its clothing slots and weapon hand, the clothing
// pieces that go into those slots, and the bodies of bodyguards and zombies.
#pragma once

#include <string>

#include "content/model_params.h"
#include "platform/core/game_object.h"

namespace bf::content {

// Child names of a character body that game code looks up.
namespace character_parts {
inline constexpr const char* MODEL = "Model";
inline constexpr const char* TOP_BODY = "TopBody";
inline constexpr const char* HEAD = "Head";
inline constexpr const char* HATS = "HatsContainer";
inline constexpr const char* EYES = "EyesContainer";
inline constexpr const char* BEAKS = "BeaksContainer";
inline constexpr const char* SHOES = "ShoesContainer";
inline constexpr const char* GUNS = "WeaponHand";
inline constexpr const char* HUD_PIVOT = "HudPivot";
inline constexpr const char* GRENADE_PIVOT = "GrenadePivot";
}  // namespace character_parts

// The body under `root` (feet at the root's origin, facing +z), about 1.9 units tall.
// `params.color` is the skin, `params.accent` the belly and hands; style "zombie" or
// "bodyguard" changes the pose and details.
void BuildCharacterBody(GameObject& root, const ModelParams& params);

// Clothing pieces, built as one child named `name` under a slot of the body.
GameObject* BuildHat(GameObject& slot, const std::string& name, const ModelParams& params);
GameObject* BuildEyes(GameObject& slot, const std::string& name, const ModelParams& params);
GameObject* BuildBeak(GameObject& slot, const std::string& name, const ModelParams& params);
GameObject* BuildShoes(GameObject& slot, const std::string& name, const ModelParams& params);

}  // namespace bf::content
