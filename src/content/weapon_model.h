// Hand weapons: guns, launchers, the flame thrower, the bow and melee weapons. Each model
// points along +z from the hand, with its muzzle points, a first-person camera anchor and the
// hands that hold it in the first-person view.
#pragma once

#include "content/model_params.h"
#include "platform/core/game_object.h"

namespace bf::content {

namespace weapon_parts {
inline constexpr const char* BULLET_PIVOT = "BulletPivot";  // numbered from 0 when several
inline constexpr const char* FPS_CAMERA_PIVOT = "FpsCameraPivot";
inline constexpr const char* MODEL = "Model";
// Hands and forearms on the grips, shown only in our own first-person view (inactive otherwise).
inline constexpr const char* FP_HANDS = "FirstPersonHands";
inline constexpr const char* FP_SLEEVE = "Sleeve";  // every forearm part is named so
inline constexpr const char* FP_HAND = "Hand";      // every hand part is named so
}  // namespace weapon_parts

// Styles: pistol, revolver, rifle, assault, sniper, shotgun, machinegun, grenadegun, missile,
// rocket, blaster, flamethrower, bow, axe, sword, chainsaw, gloves.
void BuildWeapon(GameObject& root, const ModelParams& params);

}  // namespace bf::content
