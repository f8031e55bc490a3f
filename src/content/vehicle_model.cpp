/*
 * Assembles vehicles from primitive parts and named pivots under a given root. BuildVehicle picks
 * a builder by kind, with the car as the fallback, and each builder adds visible parts, wheel
 * mounts if it has wheels, the pivots named in vehicle_parts and finally one sensor. Forward is
 * +z, up is +y, and wheels and hooves touch the root's y = 0. The set of pivots differs between
 * kinds: the hood camera exists on cars and motorbikes only, and a horse has no rotor.
 */
#include "content/vehicle_model.h"

#include <cmath>
#include <string>

#include "content/model_kit.h"
#include "content/palette.h"

namespace bf::content {

namespace {

using K = ShapeKind;
namespace vp = vehicle_parts;

// All sensors share one object name, so the tag is what tells the kinds apart. The size is stored
// as the pivot's local scale.
void AddSensor(GameObject& root, const std::string& kind, Vector3 at, Vector3 size) {
  GameObject* sensor = AddPivot(root, vp::SENSOR, at);
  sensor->transform()->SetLocalScale(size);
  sensor->SetTag(SensorTagForKind(kind));
}

// Mounts are named by group and index, so the front pair is "FrontWheelPivots0" at -halfTrack and
// "FrontWheelPivots1" at +halfTrack. With a count of 1 the wheel sits on the centre line and
// halfTrack is ignored. Counts above 2 would put the further wheels on the same spot as the
// second.
void WheelMounts(GameObject& root, const char* group, float z, float halfTrack, float y,
                 const ModelParams& wheel, int count = 2) {
  GameObject* mounts = AddPivot(root, group, {0, 0, 0});
  for (int i = 0; i < count; ++i) {
    float x = count == 1 ? 0 : (i == 0 ? -halfTrack : halfTrack);
    GameObject* mount = AddPivot(*mounts, std::string(group) + std::to_string(i), {x, y, z});
    // The wheel gets its own pivot inside the mount, so it can turn without turning the mount.
    GameObject* w = AddPivot(*mount, "Wheel", {0, 0, 0});
    BuildWheel(*w, wheel);
  }
}

// A hub on the front bumper and two blades that turn about the car's forward axis.
void AddNosePropeller(GameObject& root, float lift, float length) {
  // The quarter turn about x lays the cylinder along z. With a length of 4 it spans z 2.0 to 2.3,
  // which ends just behind the rotor at 2.35.
  AddPart(root, "PropMount",
          {K::Cylinder,
           {0, lift + 0.65f, length * 0.5f + 0.15f},
           {0.25f, 0.3f, 0.25f},
           palette::Charcoal,
           {90, 0, 0}});
  GameObject* rotor = AddPivot(root, vp::ROTOR, {0, lift + 0.65f, length * 0.5f + 0.35f});
  AddPart(*rotor, "Hub", {K::Cone, {0, 0, 0.05f}, {0.3f, 0.3f, 0.3f}, palette::Sun, {90, 0, 0}});
  AddPart(*rotor, "Prop", {K::Box, {0, 0, 0}, {0.14f, 1.5f, 0.05f}, palette::Ink});
}

// A style that no test below names still gives a complete car: lift 0.2, wheels of 0.75, a cabin
// and bumpers, but no spoiler, spare wheel or propeller.
void BuildCar(GameObject& root, const ModelParams& p) {
  const std::string& s = p.style;
  bool monster = s == "monster", apc = s == "apc", jeep = s == "jeep" || s == "pickup";
  bool prop = s == "propcar";  // a stock car with an aircraft's propeller on its nose
  bool stock = s == "stockcar" || s == "sportcar" || prop;
  float lift = monster ? 0.9f : (apc ? 0.35f : 0.2f);
  float wheelSize = monster ? 1.5f : (apc ? 1.0f : 0.75f);
  // Parts under Body measure their height from this lifted pivot. Whatever is placed on the root
  // has to add lift itself, or it would stay low when a monster rides at 0.9.
  GameObject* body = AddPivot(root, "Body", {0, lift, 0});
  float length = apc ? 5.0f : 4.0f, width = apc ? 2.4f : 2.0f;
  AddPart(*body, "Chassis", {K::Box, {0, 0.55f, 0}, {width, stock ? 0.55f : 0.7f, length}, p.color});
  if (apc) {
    // Hull covers z 0.6 to 2.2 and Top -1.9 to 0.7, so they overlap by 0.1 and leave no gap
    // between them.
    AddPart(*body, "Hull", {K::Ramp, {0, 1.25f, 1.4f}, {width - 0.1f, 0.7f, 1.6f}, p.color, {0, 180, 0}});
    AddPart(*body, "Top", {K::Box, {0, 1.25f, -0.6f}, {width - 0.1f, 0.7f, 2.6f}, p.color});
    AddPart(*body, "Turret", {K::Cylinder, {0, 1.75f, -0.4f}, {1.2f, 0.4f, 1.2f}, Darker(p.color, 0.85f)});
    AddPart(*body, "Gun",
            {K::Cylinder, {0, 1.8f, 0.6f}, {0.14f, 1.6f, 0.14f}, palette::Charcoal, {90, 0, 0}});
    // The gun is 1.6 long and centred at z 0.6, so its tip is at 1.4 and this pivot lies 0.05
    // ahead of it. The height adds lift because the pivot hangs on the root while the gun hangs on
    // Body.
    AddPivot(root, vp::BULLET_PIVOT, {0, lift + 1.8f, 1.45f});
  } else {
    // A pickup also counts as a jeep, so it must be tested first. Its 1.8 deep cabin then spans z
    // -0.4 to 1.4, which leaves the rear of the chassis open as a bed.
    float cabinZ = s == "pickup" ? 0.5f : (jeep ? -0.3f : -0.2f);
    AddPart(*body, "Cabin",
            {K::Box, {0, 1.2f, cabinZ}, {width - 0.2f, 0.65f, jeep ? 1.8f : 2.0f}, Lighter(p.color, 0.15f)});
    // The offset is half the cabin's depth plus 0.02 (0.9 or 1.0 before that), so the pane stands
    // out of the cabin's front face instead of being buried in it.
    AddPart(*body, "Windshield",
            {K::Box,
             {0, 1.2f, cabinZ + (jeep ? 0.92f : 1.02f)},
             {width - 0.3f, 0.55f, 0.05f},
             Lighter(palette::Sky, 0.5f)});
    AddPart(*body, "Bumper", {K::Box, {0, 0.3f, length * 0.5f}, {width + 0.05f, 0.25f, 0.2f}, p.accent});
    AddPart(*body, "BackBumper", {K::Box, {0, 0.3f, -length * 0.5f}, {width + 0.05f, 0.25f, 0.2f}, p.accent});
    for (int side : {-1, 1})
      AddPart(*body, "Headlight",
              {K::Sphere,
               {side * (width * 0.5f - 0.3f), 0.65f, length * 0.5f},
               {0.3f, 0.2f, 0.1f},
               palette::Cream});
    if (stock)
      AddPart(*body, "Spoiler", {K::Box, {0, 1.05f, -length * 0.5f + 0.15f}, {width, 0.08f, 0.4f}, p.accent});
    // The propeller goes on the root rather than on Body, which is why it is handed the lift and
    // the length.
    if (prop) AddNosePropeller(root, lift, length);
    if (jeep)
      AddPart(*body, "Spare",
              {K::Cylinder, {0, 0.9f, -length * 0.5f - 0.2f}, {0.7f, 0.25f, 0.7f}, palette::Ink, {90, 0, 0}});
  }
  ModelParams wheel{monster ? "monster" : "road", palette::Ink, palette::Stone, wheelSize};
  // `track` is already half the width, as WheelMounts expects. A car of length 4 has its axles at
  // z 1.28 and -1.28, an apc of length 5 at 1.6 and -1.6.
  float axle = length * 0.32f, track = width * 0.5f;
  // Half the wheel size is the tyre's radius, so the tyre just touches the ground whatever its
  // size.
  WheelMounts(root, vp::FRONT_WHEELS, axle, track, wheelSize * 0.5f, wheel);
  WheelMounts(root, vp::BACK_WHEELS, -axle, track, wheelSize * 0.5f, wheel);
  AddPivot(root, vp::SEAT, {-0.45f, lift + 0.75f, -0.2f});
  AddPivot(root, vp::HOOD_CAMERA, {0, lift + 1.6f, 0.6f});
  AddPivot(root, vp::CAMERA, {0, lift + 1.5f, 0});
  AddPivot(root, vp::FUME, {0, lift + 1.0f, length * 0.4f});
  AddPivot(root, vp::HUD_PIVOT, {0, lift + 2.6f, 0});
  // The sensor reaches 0.75 past each side and 0.5 past each end, so a character standing next to
  // the car is inside it. A plain car gets 3.5 by 2.5 by 5.
  AddSensor(root, "car", {0, lift + 1.0f, 0}, {width + 1.5f, 2.5f, length + 1.0f});
}

// Only the colour of `p` is read here; style and accent change nothing on a motorbike.
void BuildMoto(GameObject& root, const ModelParams& p) {
  AddPart(root, "Frame", {K::Box, {0, 0.75f, 0}, {0.35f, 0.35f, 1.4f}, p.color, {-5, 0, 0}});
  AddPart(root, "Tank", {K::Sphere, {0, 0.98f, 0.25f}, {0.45f, 0.3f, 0.6f}, Lighter(p.color, 0.2f)});
  AddPart(root, "Seat", {K::Box, {0, 0.98f, -0.35f}, {0.34f, 0.1f, 0.6f}, palette::Ink});
  AddPart(root, "Fork", {K::Cylinder, {0, 0.85f, 0.75f}, {0.08f, 0.8f, 0.08f}, palette::Steel, {-25, 0, 0}});
  AddPart(root, "Bars", {K::Cylinder, {0, 1.25f, 0.6f}, {0.06f, 0.8f, 0.06f}, palette::Charcoal, {0, 0, 90}});
  AddPart(root, "Lamp", {K::Sphere, {0, 1.1f, 0.85f}, {0.2f, 0.2f, 0.12f}, palette::Cream});
  ModelParams wheel{"road", palette::Ink, palette::Steel, 0.7f};
  // One centred wheel per group, mounted at 0.35, the radius of the 0.7 wheel set just above.
  WheelMounts(root, vp::FRONT_WHEELS, 0.85f, 0, 0.35f, wheel, 1);
  WheelMounts(root, vp::BACK_WHEELS, -0.7f, 0, 0.35f, wheel, 1);
  AddPivot(root, vp::SEAT, {0, 1.0f, -0.35f});
  AddPivot(root, vp::HOOD_CAMERA, {0, 1.7f, 0.3f});
  AddPivot(root, vp::CAMERA, {0, 1.4f, 0});
  AddPivot(root, vp::FUME, {0, 0.8f, -0.8f});
  AddPivot(root, vp::HUD_PIVOT, {0, 2.4f, 0});
  AddSensor(root, "moto", {0, 1.0f, 0}, {1.8f, 2.0f, 2.6f});
}

// The gunship's minigun under the nose: a bundle of barrels whose own x axis points forward.
void AddChinGun(GameObject& root) {
  // The turn of -90 about y maps the pivot's local x onto the vehicle's forward z.
  GameObject* barrels = AddPivot(root, vp::GUN_BARRELS, {0, 0.8f, 1.2f}, {0, -90, 0});
  // The barrels sit 120 degrees apart on a circle of radius 0.09 around local x, so the bundle
  // stays centred when it spins. At 120 degrees the offset is y -0.045, z 0.078.
  for (float angle : {0.0f, 120.0f, 240.0f}) {
    float r = angle * Mathf::Deg2Rad;
    AddPart(*barrels, "Barrel",
            {K::Cylinder,
             {0.2f, 0.09f * std::cos(r), 0.09f * std::sin(r)},
             {0.07f, 0.9f, 0.07f},
             palette::Charcoal,
             {0, 0, 90}});
  }
}

void BuildHeli(GameObject& root, const ModelParams& p) {
  if (p.style == "heli_gunship")
    for (int side : {-1, 1}) {
      // The stub spans 0.8 to 1.8 from the centre line, so its inner end is buried in the cabin
      // and its outer end carries the pod at 1.7.
      AddPart(root, "Stub", {K::Box, {side * 1.3f, 1.2f, 0.3f}, {1.0f, 0.1f, 0.5f}, p.accent});
      AddPart(root, "Pod",
              {K::Cylinder, {side * 1.7f, 1.05f, 0.4f}, {0.3f, 1.0f, 0.3f}, palette::Charcoal, {90, 0, 0}});
    }
  AddPart(root, "Cabin", {K::Sphere, {0, 1.4f, 0.3f}, {2.0f, 1.8f, 3.0f}, p.color});
  AddPart(root, "Glass", {K::Sphere, {0, 1.6f, 1.2f}, {1.5f, 1.0f, 1.2f}, Lighter(palette::Sky, 0.5f)});
  AddPart(root, "Tail", {K::Cylinder, {0, 1.6f, -2.4f}, {0.35f, 3.0f, 0.35f}, p.color, {90, 0, 0}});
  AddPart(root, "Fin", {K::Box, {0, 2.0f, -3.8f}, {0.08f, 0.9f, 0.6f}, p.accent});
  for (int side : {-1, 1})
    AddPart(root, "Skid", {K::Box, {side * 0.8f, 0.1f, 0.2f}, {0.1f, 0.1f, 2.8f}, palette::Charcoal});
  AddPart(root, "Mast", {K::Cylinder, {0, 2.45f, 0.2f}, {0.18f, 0.3f, 0.18f}, palette::Charcoal});
  // The mast's top is at 2.6, so the blades turn just above it.
  GameObject* rotor = AddPivot(root, vp::ROTOR, {0, 2.62f, 0.2f});
  // Each box runs 6 units straight through the hub, so two of them crossed at 90 degrees look like
  // four blades.
  for (float yaw : {0.0f, 90.0f})
    AddPart(*rotor, "Blade", {K::Box, {0, 0, 0}, {0.25f, 0.05f, 6.0f}, palette::Ink, {0, yaw, 0}});
  AddPivot(root, vp::SEAT, {0, 1.0f, 0.5f});
  AddPivot(root, vp::CAMERA, {0, 2.0f, 0});
  AddPivot(root, vp::FUME, {0, 2.0f, -0.5f});
  AddPivot(root, vp::HUD_PIVOT, {0, 3.4f, 0});
  AddPivot(root, vp::BULLET_PIVOT, {0, 0.8f, 1.8f});
  // The gun barrels are extra: the bullet pivot above exists on every helicopter, whatever its
  // style.
  if (p.style == "heli_gunship") AddChinGun(root);
  AddSensor(root, "heli", {0, 1.2f, 0}, {3.5f, 2.5f, 4.5f});
}

void BuildPlane(GameObject& root, const ModelParams& p) {
  bool jet = p.style == "plane_jet";
  AddPart(root, "Fuselage", {K::Capsule, {0, 1.3f, 0}, {1.1f, 5.0f, 1.1f}, p.color, {90, 0, 0}});
  if (jet) {
    // The yaw changes sign with the side, so both wings sweep back by 10 degrees instead of
    // turning the same way.
    for (int side : {-1, 1})
      AddPart(root, "Wing",
              {K::Ramp, {side * 1.8f, 1.2f, -0.2f}, {3.2f, 0.12f, 2.2f}, p.accent, {0, side * 10.0f, 0}});
    AddPart(root, "Exhaust",
            {K::Cylinder, {0, 1.3f, -2.7f}, {0.7f, 0.4f, 0.7f}, palette::Charcoal, {90, 0, 0}});
  } else {
    AddPart(root, "Wings", {K::Box, {0, 1.2f, 0.4f}, {8.0f, 0.12f, 1.3f}, p.accent});
  }
  AddPart(root, "Tailplane", {K::Box, {0, 1.5f, -2.2f}, {2.8f, 0.08f, 0.7f}, p.accent});
  AddPart(root, "Fin", {K::Box, {0, 2.0f, -2.2f}, {0.08f, 1.0f, 0.8f}, p.color});
  AddPart(root, "Canopy", {K::Sphere, {0, 1.85f, 0.3f}, {0.7f, 0.5f, 1.2f}, Lighter(palette::Sky, 0.5f)});
  // A jet keeps this pivot and its spinner and only lacks the blades, so code that turns the rotor
  // finds it on both bodies.
  GameObject* rotor = AddPivot(root, vp::ROTOR, {0, 1.3f, 2.6f});
  AddPart(*rotor, "Spinner",
          {K::Cone, {0, 0, 0.1f}, {0.4f, 0.4f, 0.4f}, jet ? p.color : palette::Sun, {90, 0, 0}});
  if (!jet) AddPart(*rotor, "Prop", {K::Box, {0, 0, 0}, {0.15f, 2.2f, 0.05f}, palette::Ink});
  ModelParams wheel{"road", palette::Ink, palette::Stone, 0.6f};
  WheelMounts(root, vp::FRONT_WHEELS, 1.0f, 0.9f, 0.3f, wheel);
  // The rear is a single tail wheel on the centre line, under the same group name as a pair would
  // have.
  WheelMounts(root, vp::BACK_WHEELS, -2.2f, 0, 0.3f, wheel, 1);
  AddPivot(root, vp::SEAT, {0, 1.4f, 0.3f});
  AddPivot(root, vp::CAMERA, {0, 2.0f, 0});
  AddPivot(root, vp::FUME, {0, 1.4f, 2.0f});
  AddPivot(root, vp::HUD_PIVOT, {0, 3.0f, 0});
  // The pivots are "BulletPivot0" on the left and "BulletPivot1" on the right. There is no plain
  // "BulletPivot" on a plane, unlike on a helicopter or an apc.
  for (int side : {-1, 1})
    AddPivot(root, vp::BULLET_PIVOT + std::to_string(side < 0 ? 0 : 1), {side * 2.0f, 1.2f, 1.2f});
  AddSensor(root, "plane", {0, 1.3f, 0}, {4.0f, 2.5f, 6.0f});
}

void BuildHorse(GameObject& root, const ModelParams& p) {
  Color mane = p.accent;
  AddPart(root, "Barrel", {K::Capsule, {0, 1.35f, 0}, {0.75f, 1.7f, 0.8f}, p.color, {90, 0, 0}});
  AddPart(root, "Neck", {K::Capsule, {0, 1.85f, 0.75f}, {0.38f, 0.9f, 0.42f}, p.color, {35, 0, 0}});
  AddPart(root, "Head", {K::Box, {0, 2.2f, 1.15f}, {0.34f, 0.34f, 0.7f}, p.color, {25, 0, 0}});
  AddPart(root, "Mane", {K::Box, {0, 2.05f, 0.6f}, {0.1f, 0.65f, 0.3f}, mane, {35, 0, 0}});
  AddPart(root, "Tail", {K::Capsule, {0, 1.3f, -0.95f}, {0.15f, 0.7f, 0.15f}, mane, {-25, 0, 0}});
  for (int side : {-1, 1})
    for (float z : {0.55f, -0.55f}) {
      // The leg reaches from the ground up to 1.1, past the body's underside at 0.95, so its top
      // end is hidden inside the body.
      AddPart(root, "Leg",
              {K::Capsule, {side * 0.25f, 0.55f, z}, {0.18f, 1.1f, 0.18f}, Darker(p.color, 0.9f)});
      AddPart(root, "Hoof", {K::Cylinder, {side * 0.25f, 0.05f, z}, {0.2f, 0.1f, 0.2f}, palette::Ink});
    }
  AddPart(root, "Saddle", {K::Box, {0, 1.72f, -0.05f}, {0.7f, 0.12f, 0.6f}, palette::Tomato});
  AddPivot(root, vp::SEAT, {0, 1.6f, -0.1f});
  AddPivot(root, vp::CAMERA, {0, 2.2f, 0});
  AddPivot(root, vp::FUME, {0, 1.4f, 0});
  AddPivot(root, vp::HUD_PIVOT, {0, 3.0f, 0});
  AddSensor(root, "horse", {0, 1.2f, 0}, {1.8f, 2.4f, 2.8f});
}

}  // namespace

// An unknown kind gets the car's tag, in step with BuildVehicle, which builds a car for it. A new
// kind needs a branch in both.
const char* SensorTagForKind(const std::string& kind) {
  if (kind == "moto") return "MotoSensTrigger";
  if (kind == "heli") return "HeliSensTrigger";
  if (kind == "plane") return "PlaneSensTrigger";
  if (kind == "horse") return "HorseSensTrigger";
  return "CarSensTrigger";
}

void BuildWheel(GameObject& root, const ModelParams& p) {
  if (p.style == "hidden") return;  // cars that hide their wheels
  // `size` is the wheel's diameter and the width follows from it: a road wheel of 0.75 is 0.24
  // wide, a monster wheel of 1.5 is 1.05 wide.
  float d = p.size, w = p.style == "monster" ? 0.7f * d : 0.32f * d;
  AddPart(root, "Tyre", {K::Cylinder, {0, 0, 0}, {d, w, d}, p.color, {0, 0, 90}});
  // The rim is 5 percent wider than the tyre, so it shows on both faces; at equal width the two
  // would share a plane.
  AddPart(root, "rim", {K::Cylinder, {0, 0, 0}, {d * 0.55f, w * 1.05f, d * 0.55f}, p.accent, {0, 0, 90}});
}

void BuildVehicle(GameObject& root, const std::string& kind, const ModelParams& p) {
  if (kind == "moto")
    BuildMoto(root, p);
  else if (kind == "heli")
    BuildHeli(root, p);
  else if (kind == "plane")
    BuildPlane(root, p);
  else if (kind == "horse")
    BuildHorse(root, p);
  else
    BuildCar(root, p);
}

}  // namespace bf::content
