// The object templates of the catalog's vehicles (CarJeep, MotoSport, HeliMini ...); here the
// cars and motorbikes (the aircraft and horses are built in mount_templates): the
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

// Every vehicle of the catalog: cars, bikes, helicopters, planes and horses (read once per
// process).
const std::vector<VehicleTemplateInfo>& CatalogVehicleTemplates();
// The catalog's drivable cars and bikes.
const std::vector<VehicleTemplateInfo>& CatalogCarTemplates();
// The car or bike with this shop id or template name, or null.
const VehicleTemplateInfo* FindCarTemplate(const std::string& idOrTemplate);
// The vehicle of any kind with this shop id or template name, or null.
const VehicleTemplateInfo* FindVehicleTemplate(const std::string& idOrTemplate);

// Registers every catalog vehicle as an object template (once per process).
void RegisterVehicleTemplates();
// Builds a car or bike of `info` into `go` (what the registered template does).
void BuildCarTemplate(GameObject& go, const VehicleTemplateInfo& info);

// The vehicles placed in a freshly built map under `root` get scene views with the same ids on
// every device, in hierarchy order: cars and bikes from FIRST_SCENE_VEHICLE_ID, helicopters,
// planes and horses from FIRST_SCENE_MOUNT_ID.
inline constexpr int FIRST_SCENE_VEHICLE_ID = 200;
inline constexpr int FIRST_SCENE_MOUNT_ID = 300;
inline constexpr int LAST_SCENE_MOUNT_ID = 399;
void AssignSceneVehicleViews(GameObject& root);

}  // namespace bf
