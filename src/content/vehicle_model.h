// Vehicles and mounts: cars (sedan, jeep, monster, apc, stockcar), motorbikes, helicopters,
// planes and horses, each with its seat pivot, wheel mounts, camera pivots and entry sensor.
#pragma once

#include "content/model_params.h"
#include "platform/core/game_object.h"

namespace bf::content {

namespace vehicle_parts {
inline constexpr const char* SEAT = "PlayerPlacePivot";
inline constexpr const char* FRONT_WHEELS = "FrontWheelPivots";  // children: one mount per wheel
inline constexpr const char* BACK_WHEELS = "BackWheelPivots";
inline constexpr const char* HOOD_CAMERA = "HoodCamPivot";
inline constexpr const char* CAMERA = "CamPivot";
inline constexpr const char* FUME = "FumePivot";
inline constexpr const char* HUD_PIVOT = "HudPivot";
inline constexpr const char* SENSOR = "SensTrigger";  // tagged with the kind's sensor tag
inline constexpr const char* ROTOR = "Rotor";
inline constexpr const char* BULLET_PIVOT = "BulletPivot";
inline constexpr const char* GUN_BARRELS = "GunBarrels";  // spins about its own x (the barrels' axis)
}  // namespace vehicle_parts

// `kind`: car, moto, heli, plane, horse. `params.style` picks the body within the kind.
void BuildVehicle(GameObject& root, const std::string& kind, const ModelParams& params);
// One wheel (tyre with a "rim" child), axis along local x.
void BuildWheel(GameObject& root, const ModelParams& params);
// The sensor tag of a vehicle kind ("CarSensTrigger" ...).
const char* SensorTagForKind(const std::string& kind);

}  // namespace bf::content
