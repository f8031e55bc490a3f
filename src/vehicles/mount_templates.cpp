/*
 * Assembles helicopters, planes and horses from catalog entries and registers a builder for each
 * such entry. RegisterMountTemplates picks the builder by vehicle type. A builder has to start
 * with AddCommonParts, because the seat, rotor and other points are then looked up by name in the
 * model it made. Colliders and the moving part follow, then the controller, which receives the
 * catalog values and references to those parts.
 */
#include "vehicles/mount_templates.h"

#include <algorithm>

#include "content/model_library.h"
#include "content/vehicle_model.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/net/network_transform_sync.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/flight_model.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/helicopter_controller.h"
#include "vehicles/horse_controller.h"
#include "vehicles/plane_controller.h"
#include "vehicles/rotate_objest.h"
#include "vehicles/vehicle_templates.h"
#include "weapons/damage_reciver2.h"

namespace bf {

namespace {

namespace vp = content::vehicle_parts;

constexpr float HELI_MASS = 1500.0f;
constexpr float PLANE_MASS = 900.0f;
constexpr float PLANE_FRICTION = 0.02f;  // it rolls on wheels the body does not simulate
constexpr const char* HELI_CAMERA = "HeliCamPivot";

// The model, the network view with its transform synchronisation and the damage intake.
void AddCommonParts(GameObject& go, const VehicleTemplateInfo& info) {
  content::ModelParams params;
  params.style = info.model;
  params.color = info.color;
  // A missing model is only logged: the object still gets its network and damage parts, but the
  // points looked up in it can be null.
  if (!content::ModelLibrary::Build(go, content::ModelFamily::Vehicle, info.model, params))
    Log::Warn("vehicle " + info.templateName + ": no model \"" + info.model + "\"");
  go.AddComponent<NetworkView>();
  go.AddComponent<NetworkTransformSync>();
  go.AddComponent<DamageReciver2>();
  if (Transform* sensor = go.transform()->Find(vp::SENSOR))
    sensor->gameObject()->AddComponent<BoxCollider>(Vector3::one())->SetIsTrigger(true);
}

// Hit points start full. A point the model lacks is stored as null.
void FillVehicle(SyncedVehicle& v, GameObject& go, const VehicleTemplateInfo& info) {
  v.type = info.catalogValues.vehicleType;
  v.maxHP = info.catalogValues.maxHP;
  v._hp = info.catalogValues.maxHP;
  v.expPoints = info.catalogValues.expPoints;
  v.playerPlacePivot = go.transform()->Find(vp::SEAT);
  v.hudPivot = go.transform()->Find(vp::HUD_PIVOT);
  v.FumePivot = go.transform()->Find(vp::FUME);
}

// No linear damping comes from the body itself; the small angular value lets a spin die down.
Rigidbody* AddBody(GameObject& go, float mass) {
  auto* rb = go.AddComponent<Rigidbody>();
  rb->SetMass(mass);
  rb->drag = 0;
  rb->angularDrag = 0.3f;
  return rb;
}

// Gives null for a model without a rotor, so users of the reference must test it, as
// HelicopterController does.
RotateObjest* AddRotor(GameObject& go) {
  Transform* rotor = go.transform()->Find(vp::ROTOR);
  return rotor ? rotor->gameObject()->AddComponent<RotateObjest>() : nullptr;
}

// Zero or less counts as not set: with a fallback of 45, a catalog speed of 0 gives 45 and 30
// stays 30.
float CatalogSpeed(const VehicleTemplateInfo& info, float otherwise) {
  float s = info.catalogValues.carInfo.maxSpeed;
  return s > 0 ? s : otherwise;
}

}  // namespace

void BuildHeliTemplate(GameObject& go, const VehicleTemplateInfo& info) {
  AddCommonParts(go, info);
  Rigidbody* rb = AddBody(go, HELI_MASS);
  rb->SetConstraints(FreezeRotationX | FreezeRotationZ);  // always level, parked or flown
  go.AddComponent<BoxCollider>(Vector3{2.0f, 1.6f, 3.0f}, Vector3{0, 1.2f, 0.3f});
  // Half its 0.3 height equals its centre height, so the underside lies exactly at the origin's
  // level and carries the parked helicopter.
  go.AddComponent<BoxCollider>(Vector3{1.8f, 0.3f, 2.8f}, Vector3{0, 0.15f, 0.2f});
  go.AddComponent<BoxCollider>(Vector3{0.5f, 0.6f, 3.2f}, Vector3{0, 1.7f, -2.6f});
  auto* flight = go.AddComponent<FlightModel>();
  flight->kind = FlightKind::Rotor;
  flight->groundProbe = 0.4f;
  // Added after the body, so that the controller's Awake can find it with GetComponent.
  auto* heli = go.AddComponent<HelicopterController>();
  FillVehicle(*heli, go, info);
  heli->rb.Reset(rb);
  // Brisk enough to cross a map: the catalog's top speed at full stick.
  heli->horizSpeed = CatalogSpeed(info, 5.0f);
  heli->vertSpeed = 8.0f;
  heli->rotationSpeed = 90.0f;
  heli->rotor.Reset(AddRotor(go));
  GameObject* pivot = GameObject::Create(HELI_CAMERA, go.transform());
  pivot->transform()->SetLocalPosition({0, 6.0f, -13.0f});
  // From 13 units behind, a 16 degree dip falls about 3.7 units, so the view line passes some 2.3
  // units above the helicopter's origin.
  pivot->transform()->SetLocalRotation(Quaternion::Euler(16.0f, 0, 0));
  heli->camPivot = pivot->transform();
}

void BuildPlaneTemplate(GameObject& go, const VehicleTemplateInfo& info) {
  // Decided by the exact model name; every other plane model gets the second value of each pair
  // below.
  bool jet = info.model == "plane_jet";
  AddCommonParts(go, info);
  Rigidbody* rb = AddBody(go, PLANE_MASS);
  rb->SetFriction(PLANE_FRICTION);
  go.AddComponent<BoxCollider>(Vector3{1.1f, 1.1f, 5.4f}, Vector3{0, 1.25f, 0});
  // The jet's wing is shorter from tip to tip but deeper from front to back.
  go.AddComponent<BoxCollider>(Vector3{jet ? 6.8f : 8.0f, 0.15f, jet ? 2.0f : 1.3f}, Vector3{0, 1.2f, 0.2f});
  // The wheels: the main gear under the wings and the tail wheel.
  go.AddComponent<BoxCollider>(Vector3{1.9f, 0.6f, 0.5f}, Vector3{0, 0.3f, 1.0f});
  // Same centre height and size upward as the main gear, so both undersides are at 0 and the plane
  // stands level.
  go.AddComponent<BoxCollider>(Vector3{0.3f, 0.6f, 0.3f}, Vector3{0, 0.3f, -2.2f});
  auto* flight = go.AddComponent<FlightModel>();
  flight->kind = FlightKind::FixedWing;
  flight->groundProbe = 0.5f;
  // The jet stalls at a higher speed and has more thrust, and its takeoff distance below is longer
  // to match.
  flight->wing.stallSpeed = jet ? 20.0f : 15.0f;
  flight->wing.maxThrust = jet ? 15.0f : 10.0f;
  auto* plane = go.AddComponent<PlaneController>();
  FillVehicle(*plane, go, info);
  plane->rb.Reset(rb);
  plane->maxSpeed = CatalogSpeed(info, 45.0f);
  plane->takeoffDistance = jet ? 110.0f : 70.0f;
  plane->rotor.Reset(AddRotor(go));
}

void BuildHorseTemplate(GameObject& go, const VehicleTemplateInfo& info) {
  AddCommonParts(go, info);
  auto* capsule = go.AddComponent<CharacterController>();
  capsule->SetRadius(0.6f);
  capsule->SetHeight(2.0f);
  // Half the height of 2, which puts the capsule's foot at the origin.
  capsule->SetCenter({0, 1.0f, 0});
  capsule->stepOffset = 0.45f;
  capsule->slopeLimit = 50.0f;
  auto* horse = go.AddComponent<HorseController>();
  FillVehicle(*horse, go, info);
  // The same capsule that Awake looks up, so it has to exist before the controller.
  horse->characterController.Reset(capsule);
  horse->maxSpeed = CatalogSpeed(info, 11.0f);
}

void RegisterMountTemplates() {
  for (const VehicleTemplateInfo& info : CatalogVehicleTemplates()) {
    void (*build)(GameObject&, const VehicleTemplateInfo&) = nullptr;
    switch (info.catalogValues.vehicleType) {
      case VehicleType::Heli:
        build = BuildHeliTemplate;
        break;
      case VehicleType::Plane:
        build = BuildPlaneTemplate;
        break;
      case VehicleType::Horse:
        build = BuildHorseTemplate;
        break;
      default:
        // Moves on to the next entry: other vehicle types are not registered here.
        continue;
    }
    // The callback keeps a reference to the entry, not a copy, so the catalog list must stay alive
    // and unmoved for as long as the template can be built. The builder pointer is copied, since
    // it changes with each pass.
    ObjectTemplates::Register(info.templateName, [&info, build](GameObject& go) { build(go, info); });
  }
}

}  // namespace bf
