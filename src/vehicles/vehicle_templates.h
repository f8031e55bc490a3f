// The object templates of the catalog's cars and motorbikes (CarJeep, MotoSport ...): the
// model with its wheel mounts, seat and sensor, a chassis on the ray-cast wheel kit tuned per
// car from the catalog, the network view and the car components. Maps place them, the sandbox
// spawns them and `--vehicle` seats our character in one.
#pragma once

#include <string>
#include <vector>

#include "data/catalog.h"

namespace bf {

class GameObject;

struct VehicleTemplateInfo {
  std::string templateName;
  std::string id;  // the catalog's shop id (car_jeep ...)
  std::string model;
  Color color;
  Vector3 size;  // the catalog's collider size
  VehicleSpec catalogValues;
};

// The catalog's drivable cars and bikes (read once per process).
const std::vector<VehicleTemplateInfo>& CatalogCarTemplates();
// The entry with this shop id or template name, or null.
const VehicleTemplateInfo* FindCarTemplate(const std::string& idOrTemplate);

// Registers every catalog car and bike as an object template (once per process).
void RegisterVehicleTemplates();
// Builds a car or bike of `info` into `go` (what the registered template does).
void BuildCarTemplate(GameObject& go, const VehicleTemplateInfo& info);

// The vehicles placed in a freshly built map under `root` get scene views with the same ids on
// every device (in hierarchy order, from FIRST_SCENE_VEHICLE_ID).
inline constexpr int FIRST_SCENE_VEHICLE_ID = 200;
void AssignSceneVehicleViews(GameObject& root);

}  // namespace bf
