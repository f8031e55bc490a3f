/*
 * Turns catalog entries into object templates and assembles the cars and bikes. The catalog is
 * read into a static list, and registration gives each car or bike a closure that calls
 * BuildCarTemplate. That function builds the model first, since the wheel mounts, seat, sensor and
 * pivots are looked up in it by name, then adds the chassis, wheel kit, controller and clone
 * assist. A separate pass numbers the network views of vehicles placed in a map.
 */
#include "vehicles/vehicle_templates.h"

#include <algorithm>

#include "character/smooth_move.h"
#include "content/model_library.h"
#include "content/vehicle_model.h"
#include "data/catalog_loader.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_vehicle.h"
#include "vehicles/car_clone_assist.h"
#include "vehicles/car_controller.h"
#include "vehicles/mount_templates.h"
#include "weapons/damage_reciver2.h"

namespace bf {

namespace {

namespace vp = content::vehicle_parts;

constexpr float CAR_MASS = 1200.0f;
constexpr float MOTO_MASS = 300.0f;
constexpr float MOTO_OUTRIGGER = 0.32f;  // a bike stands on hidden side wheels
constexpr float CAR_SEAT_DROP = 0.45f;

// A failed load logs each problem and gives an empty list. The caller keeps the result in a
// static, so the load is not tried again in this process.
std::vector<VehicleTemplateInfo> LoadVehicleTemplates() {
  std::vector<VehicleTemplateInfo> out;
  CatalogLoadResult result = CatalogLoader::LoadFile(CatalogLoader::DefaultPath());
  if (!result.ok()) {
    for (const auto& p : result.problems) Log::Error(p.ToString());
    return out;
  }
  for (const InventoryCategory& category : result.content->InventoryCategories)
    for (const auto& item : category.items) {
      if (!item->vehicle) continue;
      VehicleTemplateInfo info;
      info.templateName = item->templateName;
      info.id = item->shopId();
      info.model = item->model;
      info.color = item->color;
      info.size = item->size;
      // Copied by value, so the entry does not depend on the load result, which is local here. The
      // shop id is then written into the copy only.
      info.catalogValues = *item->vehicle;
      info.catalogValues.carInfo.id = info.id;
      out.push_back(std::move(info));
    }
  return out;
}

// The mounts of one axle group, each with its wheel model as child 0.
std::vector<Transform*> Mounts(GameObject& go, const char* group) {
  // A model without the group gives an empty list, so its wheels are simply not added.
  std::vector<Transform*> out;
  if (Transform* g = go.transform()->Find(group))
    for (int i = 0; i < g->childCount(); ++i) out.push_back(g->GetChild(i));
  return out;
}

// Front wheels steer; back wheels drive and take the handbrake. `visual` keeps its default here,
// and AddOutriggers fills it in for the hidden wheels.
WheelSettings WheelAt(Transform* mount, float radius, bool front, bool moto) {
  WheelSettings w;
  w.mount = mount;
  w.radius = radius;
  w.suspensionDistance = 0.22f;
  w.suspensionStiffness = moto ? 40.0f : 32.0f;
  w.dampingCompression = 4.0f;
  w.dampingRelaxation = 3.0f;
  w.frictionSlip = moto ? 2.6f : 2.4f;
  w.rollInfluence = 0.04f;
  w.steer = front;
  w.drive = !front;
  w.handbrake = !front;
  return w;
}

// A bike's side wheels: hidden mounts left and right of the visible one, so it never tips.
void AddOutriggers(GameObject& go, WheelVehicle& kit, Transform* mount, float radius, bool front) {
  // The side mounts share the visible mount's parent, so local positions can be added directly: a
  // mount at x 0 gets neighbours at -0.32 and 0.32.
  for (float side : {-MOTO_OUTRIGGER, MOTO_OUTRIGGER}) {
    GameObject* m = GameObject::Create("SideWheel", mount->parent());
    m->transform()->SetLocalPosition(mount->localPosition() + Vector3{side, 0, 0});
    GameObject* hidden = GameObject::Create("HiddenWheel", m->transform());
    WheelSettings w = WheelAt(m->transform(), radius, front, true);
    w.visual = hidden->transform();
    kit.AddWheel(w);
  }
  (void)go;
}

void TuneKit(WheelVehicle& kit, const VehicleTemplateInfo& info, float mass) {
  const CarInfo& car = info.catalogValues.carInfo;
  bool moto = info.catalogValues.vehicleType == VehicleType::Moto;
  // Brisk: about 0.9 g off the line for the catalog's middle power, more for the strong ones.
  float launch = std::clamp(car.power / 1800.0f, 0.6f, 2.2f) * 4.2f;
  // Forces scale with mass, so equal power gives cars and bikes the same launch value. Power 900
  // gives a ratio of 0.5, raised to 0.6, hence launch 2.52 and a force of 3024 for mass 1200.
  // Above power 3960 the force no longer grows.
  kit.motorForce = mass * launch;
  kit.reverseForce = kit.motorForce * 0.5f;
  kit.brakeForce = mass * 11.0f;
  kit.handbrakeForce = mass * 14.0f;
  kit.maxSteerAngle = moto ? 30.0f : 34.0f;
  kit.steerSpeed = 160.0f;
  kit.topSpeed = car.maxSpeed > 0 ? car.maxSpeed : 25.0f;
  kit.downforce = 1.5f;
  kit.flipDelay = 1.2f;
}

void AddChassis(GameObject& go, const VehicleTemplateInfo& info, float wheelRadius) {
  bool moto = info.catalogValues.vehicleType == VehicleType::Moto;
  float mass = moto ? MOTO_MASS : CAR_MASS;
  auto* rb = go.AddComponent<Rigidbody>();
  rb->SetMass(mass);
  rb->angularDrag = 0.6f;
  rb->drag = 0.02f;
  Vector3 size = info.size;
  // The box starts above the wheel centres so that the wheels, not the body, meet the ground. A
  // car with wheel radius 0.35 and height 1.6 gets bottom 0.42, top 1.6, and so a box 1.18 tall
  // centred at 1.01. The box is at least 0.4 tall, however low the catalog size.
  float bottom = moto ? wheelRadius * 1.3f : wheelRadius * 1.2f;
  float top = std::max(bottom + 0.4f, size.y);
  float width = moto ? std::max(0.5f, size.x * 0.7f) : size.x * 0.95f;
  go.AddComponent<BoxCollider>(Vector3{width, top - bottom, size.z * 0.95f},
                               Vector3{0, (top + bottom) * 0.5f, 0});
}

void AddWheels(GameObject& go, const VehicleTemplateInfo& info, WheelVehicle& kit, CarController& car) {
  bool moto = info.catalogValues.vehicleType == VehicleType::Moto;
  // Both lists must be taken before the loop: AddOutriggers puts its side mounts into the same
  // groups, and a later lookup would return them as visible wheels.
  car.FrontWheelPivots = Mounts(go, vp::FRONT_WHEELS);
  car.BackWheelPivots = Mounts(go, vp::BACK_WHEELS);
  for (bool front : {true, false})
    for (Transform* mount : front ? car.FrontWheelPivots : car.BackWheelPivots) {
      // The mount's local height serves as the wheel radius, with 0.2 as the least.
      float radius = std::max(0.2f, mount->localPosition().y);
      kit.AddWheel(WheelAt(mount, radius, front, moto));
      if (moto) AddOutriggers(go, kit, mount, radius, front);
    }
}

// Runs after AddWheels, which fills the pivot lists read here. A mount without a child adds a
// null, so each wheel body keeps the same place in its list as its mount.
void AddCloneAssist(GameObject& go, CarController& car, float wheelRadius) {
  auto* assist = go.AddComponent<CarCloneAssist>();
  assist->car = &car;
  assist->wheelRadius = wheelRadius;
  auto wheelOf = [](Transform* mount) { return mount->childCount() > 0 ? mount->GetChild(0) : nullptr; };
  for (Transform* m : car.FrontWheelPivots) assist->FrontWheelBodyes.push_back(wheelOf(m));
  for (Transform* m : car.BackWheelPivots) assist->BackWheelBodies.push_back(wheelOf(m));
  GameObject* pivot = GameObject::Create("WheelPivot", go.transform());
  pivot->transform()->SetLocalPosition({0, wheelRadius, 0});
  assist->wheelPivot = pivot->transform();
}

void AddSensorVolume(GameObject& go) {
  // A trigger reports contacts without blocking anyone, which the vehicle's OnTriggerEnter and
  // OnTriggerExit need.
  if (Transform* sensor = go.transform()->Find(vp::SENSOR))
    sensor->gameObject()->AddComponent<BoxCollider>(Vector3::one())->SetIsTrigger(true);
}

}  // namespace

const std::vector<VehicleTemplateInfo>& CatalogVehicleTemplates() {
  // Built on the first call and unchanged afterwards, so pointers to its entries stay valid for
  // later callers.
  static const std::vector<VehicleTemplateInfo> list = LoadVehicleTemplates();
  return list;
}

const std::vector<VehicleTemplateInfo>& CatalogCarTemplates() {
  static const std::vector<VehicleTemplateInfo> list = [] {
    // These are copies: the same car has one address in this list and another in
    // CatalogVehicleTemplates, so compare entries by id and not by pointer.
    std::vector<VehicleTemplateInfo> cars;
    for (const VehicleTemplateInfo& info : CatalogVehicleTemplates())
      if (info.catalogValues.vehicleType == VehicleType::Car ||
          info.catalogValues.vehicleType == VehicleType::Moto)
        cars.push_back(info);
    return cars;
  }();
  return list;
}

// Both keys are tried on each entry in catalog order, and the first match wins.
const VehicleTemplateInfo* FindCarTemplate(const std::string& idOrTemplate) {
  for (const VehicleTemplateInfo& info : CatalogCarTemplates())
    if (info.id == idOrTemplate || info.templateName == idOrTemplate) return &info;
  return nullptr;
}

const VehicleTemplateInfo* FindVehicleTemplate(const std::string& idOrTemplate) {
  for (const VehicleTemplateInfo& info : CatalogVehicleTemplates())
    if (info.id == idOrTemplate || info.templateName == idOrTemplate) return &info;
  return nullptr;
}

// A model that fails to build only logs a warning, and the rest of the object is still put
// together. The order matters: the kit and the controller must exist before AddWheels, which fills
// both.
void BuildCarTemplate(GameObject& go, const VehicleTemplateInfo& info) {
  bool moto = info.catalogValues.vehicleType == VehicleType::Moto;
  content::ModelParams params;
  params.style = info.model;
  params.color = info.color;
  if (!content::ModelLibrary::Build(go, content::ModelFamily::Vehicle, info.model, params))
    Log::Warn("vehicle " + info.templateName + ": no model \"" + info.model + "\"");
  go.AddComponent<NetworkView>();
  go.AddComponent<SmoothMove>();
  go.AddComponent<DamageReciver2>();
  std::vector<Transform*> front = Mounts(go, vp::FRONT_WHEELS);
  // The first front mount sets the radius used for the chassis and the clone assist, while
  // AddWheels works out a radius for each mount.
  float wheelRadius = front.empty() ? 0.35f : std::max(0.2f, front.front()->localPosition().y);
  AddChassis(go, info, wheelRadius);
  auto* kit = go.AddComponent<WheelVehicle>();
  TuneKit(*kit, info, moto ? MOTO_MASS : CAR_MASS);
  AddSensorVolume(go);
  CarController* car = moto ? go.AddComponent<MotoController>() : go.AddComponent<CarController>();
  car->type = info.catalogValues.vehicleType;
  car->maxHP = info.catalogValues.maxHP;
  // Hit points start full; at 0 the vehicle would not count as alive.
  car->_hp = info.catalogValues.maxHP;
  car->expPoints = info.catalogValues.expPoints;
  car->carInfo = info.catalogValues.carInfo;
  car->playerPlacePivot = go.transform()->Find(vp::SEAT);
  // In a car the driver sits down in the cabin, head and shoulders over the door.
  if (!moto && car->playerPlacePivot)
    car->playerPlacePivot->SetLocalPosition(car->playerPlacePivot->localPosition() -
                                            Vector3{0, CAR_SEAT_DROP, 0});
  car->hudPivot = go.transform()->Find(vp::HUD_PIVOT);
  car->FumePivot = go.transform()->Find(vp::FUME);
  car->HoodCamPivot = go.transform()->Find(vp::HOOD_CAMERA);
  if (moto) car->camFollowSettings = {2.4f, 5.6f, 0.0f, 0.5f};
  AddWheels(go, info, *kit, *car);
  AddCloneAssist(go, *car, wheelRadius);
}

void RegisterVehicleTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  // Each closure keeps a reference to its entry, which holds because the list is static.
  for (const VehicleTemplateInfo& info : CatalogCarTemplates())
    ObjectTemplates::Register(info.templateName, [&info](GameObject& go) { BuildCarTemplate(go, info); });
  RegisterMountTemplates();
}

void AssignSceneVehicleViews(GameObject& root) {
  // Ids depend on the hierarchy order, so each device must build the same map. A car, a horse and
  // a bike, in that order, get 200, 300 and 201. Views that already have an id are left alone and
  // use up no number.
  int nextCar = FIRST_SCENE_VEHICLE_ID, nextMount = FIRST_SCENE_MOUNT_ID;
  for (Vehicle* v : root.GetComponentsInChildren<Vehicle>(true))
    if (NetworkView* view = v->GetComponent<NetworkView>(); view && view->viewID() == 0) {
      bool car = v->type == VehicleType::Car || v->type == VehicleType::Moto;
      // Once 399 is used, further mounts keep view id 0.
      if (!car && nextMount > LAST_SCENE_MOUNT_ID) continue;
      view->SetSceneViewID(car ? nextCar++ : nextMount++);
    }
}

}  // namespace bf
