// The object templates of the catalog's helicopters, planes and horses (HeliMini, PlaneProp,
// BrownHorse ...): the model with its seat, sensor, rotor and camera pivot, the body with its
// flight model (or the horse's capsule), the transform synchronisation and the controller, its
// values from the catalog. Maps place them, the sandbox spawns them and `--vehicle` seats our
// character in one.
#pragma once

namespace bf {

class GameObject;
struct VehicleTemplateInfo;

// Registers every catalog helicopter, plane and horse as an object template (once per process).
void RegisterMountTemplates();
void BuildHeliTemplate(GameObject& go, const VehicleTemplateInfo& info);
void BuildPlaneTemplate(GameObject& go, const VehicleTemplateInfo& info);
void BuildHorseTemplate(GameObject& go, const VehicleTemplateInfo& info);

}  // namespace bf
