/*
 * Builds hand-held weapons from primitive parts, pointing along +z. BuildWeapon makes a model
 * pivot scaled by the weapon's size, lets the style choose a builder, and then places the
 * first-person camera from the finished parts. Visible parts hang under the scaled model, while
 * bullet and camera pivots hang on the root outside that scale, so builders multiply muzzle
 * positions by the size themselves. First-person hands are built inactive and are left out of the
 * camera's framing.
 */
#include "content/weapon_model.h"

#include <algorithm>
#include <map>
#include <string>

#include "content/model_kit.h"
#include "content/palette.h"
#include "platform/render/mesh_renderer.h"

namespace bf::content {

namespace {

using K = ShapeKind;
namespace wp = weapon_parts;

// Measures are in model space, before the weapon's size is applied.
struct GunShape {
  float length;      // barrel length
  float bore;        // barrel thickness
  float bodyLength;  // receiver
  float bodyHeight;
  bool stock;
  bool scope;
  int barrels;
};

// Built on the first call and shared afterwards. The keys are style names, so a new row is enough
// to add a gun; a style not listed here falls through to the other builders in BuildWeapon.
const std::map<std::string, GunShape>& GunShapes() {
  static const std::map<std::string, GunShape> shapes = {
      {"pistol", {0.22f, 0.07f, 0.26f, 0.12f, false, false, 1}},
      {"revolver", {0.3f, 0.07f, 0.22f, 0.14f, false, false, 1}},
      {"rifle", {0.6f, 0.06f, 0.5f, 0.13f, true, false, 1}},
      {"assault", {0.45f, 0.06f, 0.5f, 0.15f, true, false, 1}},
      {"sniper", {0.9f, 0.05f, 0.55f, 0.12f, true, true, 1}},
      {"shotgun", {0.6f, 0.08f, 0.45f, 0.13f, true, false, 2}},
      {"machinegun", {0.65f, 0.07f, 0.6f, 0.2f, true, false, 3}},
      {"grenadegun", {0.35f, 0.16f, 0.45f, 0.18f, true, false, 1}},
      {"blaster", {0.3f, 0.12f, 0.4f, 0.18f, false, true, 1}},
  };
  return shapes;
}

constexpr Vector3 GRIP_HAND{0, -0.1f, -0.03f};  // where the trigger hand closes, model space

void Grip(GameObject& model, const ModelParams& p) {
  AddPart(model, "Grip",
          {K::Box, {0, -0.12f, -0.02f}, {0.07f, 0.2f, 0.1f}, Darker(p.accent, 0.8f), {15, 0, 0}});
}

// A cartoon forearm reaching back toward the eye from the fist at `hand`, leaning `euler`.
void AddArm(GameObject& hands, Vector3 hand, Vector3 euler) {
  // The arm's origin is the fist and the forearm extends behind it along -z, so `euler` swings the
  // forearm while the hand stays on the weapon.
  GameObject* arm = AddPivot(hands, "Arm", hand, euler);
  AddPart(*arm, wp::FP_HAND, {K::Sphere, {0, 0, 0}, {0.13f, 0.12f, 0.14f}, palette::Tomato});
  AddPart(*arm, wp::FP_SLEEVE,
          {K::Capsule, {0, 0, -0.22f}, {0.11f, 0.42f, 0.11f}, palette::Snow, {90, 0, 0}});
  AddPart(*arm, "Cuff", {K::Cylinder, {0, 0, -0.07f}, {0.13f, 0.04f, 0.13f}, palette::Cream, {90, 0, 0}});
}

// The trigger hand on the grip and, for a long weapon, the other hand under its front.
void AddFirstPersonHands(GameObject& model, float supportZ) {
  GameObject* hands = AddPivot(model, wp::FP_HANDS, {0, 0, 0});
  // Forearms lean down and outward, so they leave the view at its lower edge.
  AddArm(*hands, GRIP_HAND, {-38, -22, 0});
  // `supportZ` doubles as a switch: zero or less means a one-handed weapon, with no second arm.
  if (supportZ > 0.0f) AddArm(*hands, {-0.02f, -0.08f, supportZ}, {-30, 34, 0});
  // The hands stay hidden until other code activates this object.
  hands->SetActive(false);
}

// The small parts that make a gun read as one: trigger guard, magazine, a slide stripe and
// sights, and a ring at each muzzle.
void GunDetails(GameObject& model, const GunShape& g, const ModelParams& p, float z0) {
  AddPart(model, "TriggerGuard", {K::Box, {0, -0.08f, 0.06f}, {0.03f, 0.03f, 0.1f}, palette::Ink});
  AddPart(model, "Magazine",
          {K::Box,
           {0, -g.bodyHeight * 0.5f - 0.08f, 0.12f},
           {0.07f, 0.16f, 0.08f},
           Darker(p.color, 0.6f),
           {-8, 0, 0}});
  // At 0.126 the stripe is slightly wider than the 0.12 body, so it stands out by 0.003 on each
  // side and does not share a face with it.
  AddPart(model, "Stripe",
          {K::Box,
           {0, g.bodyHeight * 0.5f, 0.05f},
           {0.126f, 0.02f, g.bodyLength * 0.9f},
           Lighter(p.color, 0.3f)});
  // A scope takes the place of both iron sights.
  if (!g.scope) {
    AddPart(model, "RearSight",
            {K::Box, {0, g.bodyHeight * 0.5f + 0.025f, -0.04f}, {0.06f, 0.04f, 0.03f}, palette::Ink});
    AddPart(model, "FrontSight",
            {K::Box, {0, g.bodyHeight * 0.5f + 0.02f, z0 - 0.03f}, {0.02f, 0.04f, 0.03f}, palette::Sun});
  }
}

void BuildGun(GameObject& model, GameObject& root, const GunShape& g, const ModelParams& p) {
  Grip(model, p);
  AddPart(model, "Body", {K::Box, {0, 0, 0.05f}, {0.12f, g.bodyHeight, g.bodyLength}, p.color});
  // The front face of the body, from which barrels, sights and foregrip are measured. For the
  // pistol it is 0.05 + 0.13 = 0.18.
  float z0 = 0.05f + g.bodyLength * 0.5f;
  GunDetails(model, g, p, z0);
  for (int i = 0; i < g.barrels; ++i) {
    // Centres the row of barrels on x = 0 with a gap of a tenth of the bore. The shotgun's two lie
    // at -0.044 and 0.044, the machinegun's three at -0.077, 0 and 0.077.
    float x = (i - (g.barrels - 1) * 0.5f) * g.bore * 1.1f;
    AddPart(
        model, "Barrel",
        {K::Cylinder, {x, 0.02f, z0 + g.length * 0.5f}, {g.bore, g.length, g.bore}, p.accent, {90, 0, 0}});
    AddPart(model, "Muzzle",
            {K::Cylinder,
             {x, 0.02f, z0 + g.length},
             {g.bore * 1.35f, 0.04f, g.bore * 1.35f},
             palette::Ink,
             {90, 0, 0}});
    // A single barrel uses the plain pivot name; several add an index from 0, so no unnumbered
    // pivot exists on those guns.
    std::string name =
        g.barrels == 1 ? std::string(wp::BULLET_PIVOT) : std::string(wp::BULLET_PIVOT) + std::to_string(i);
    // The muzzle ring is 0.04 thick and centred on the barrel's end, so adding 0.02 puts the pivot
    // on its front face.
    AddPivot(root, name, {x * p.size, 0.02f * p.size, (z0 + g.length + 0.02f) * p.size});
  }
  if (g.stock)
    AddPart(model, "Stock",
            {K::Box, {0, -0.04f, -g.bodyLength * 0.5f - 0.1f}, {0.09f, 0.14f, 0.3f}, Darker(p.color, 0.7f)});
  if (g.scope)
    AddPart(model, "Scope",
            {K::Cylinder,
             {0, g.bodyHeight * 0.5f + 0.06f, 0.05f},
             {0.08f, 0.3f, 0.08f},
             palette::Ink,
             {90, 0, 0}});
  if (g.barrels == 3)
    AddPart(model, "Drum", {K::Cylinder, {0, -0.14f, 0.12f}, {0.22f, 0.1f, 0.22f}, palette::Steel});
  // Short guns are held in one hand; the rest have a foregrip under the barrel.
  const bool twoHanded = g.stock || g.length > 0.32f;
  // In the present table this means the guns with a stock, as the others have barrels of at most
  // 0.3. The foregrip is half the barrel long but never over 0.22: 0.175 for the grenadegun, 0.22
  // for the rifle.
  if (twoHanded)
    AddPart(model, "Foregrip",
            {K::Box,
             {0, -0.05f, z0 + g.length * 0.3f},
             {0.1f, 0.08f, std::min(0.22f, g.length * 0.5f)},
             Darker(p.accent, 0.8f)});
  // The support hand uses the foregrip's own z, so the two have to be changed together.
  AddFirstPersonHands(model, twoHanded ? z0 + g.length * 0.3f : 0.0f);
}

void BuildTube(GameObject& model, GameObject& root, const ModelParams& p, bool rocketShown) {
  Grip(model, p);
  AddPart(model, "Tube", {K::Cylinder, {0, 0.1f, 0.1f}, {0.2f, 1.0f, 0.2f}, p.color, {90, 0, 0}});
  AddPart(model, "Mouth", {K::Cylinder, {0, 0.1f, 0.6f}, {0.24f, 0.08f, 0.24f}, p.accent, {90, 0, 0}});
  AddPart(model, "Sight", {K::Box, {0.12f, 0.2f, 0.1f}, {0.05f, 0.1f, 0.12f}, palette::Ink});
  if (rocketShown)
    AddPart(model, "Rocket", {K::Cone, {0, 0.1f, 0.7f}, {0.15f, 0.22f, 0.15f}, palette::Tomato, {90, 0, 0}});
  // The mouth ring ends at z 0.64, so the pivot lies just ahead of it. A shown rocket reaches
  // further, to 0.81.
  AddPivot(root, wp::BULLET_PIVOT, Vector3(0, 0.1f, 0.66f) * p.size);
  AddFirstPersonHands(model, 0.3f);
}

void BuildFlamer(GameObject& model, GameObject& root, const ModelParams& p) {
  Grip(model, p);
  AddPart(model, "Tank",
          {K::Capsule, {0, -0.05f, -0.05f}, {0.22f, 0.45f, 0.22f}, palette::Tomato, {90, 0, 0}});
  AddPart(model, "Nozzle", {K::Cylinder, {0, 0.1f, 0.35f}, {0.08f, 0.5f, 0.08f}, p.accent, {90, 0, 0}});
  AddPart(model, "Pilot", {K::Sphere, {0, 0.1f, 0.62f}, {0.07f, 0.07f, 0.07f}, palette::Sun});
  AddPivot(root, wp::BULLET_PIVOT, Vector3(0, 0.1f, 0.65f) * p.size);
  AddFirstPersonHands(model, 0.3f);
}

void BuildBow(GameObject& model, GameObject& root, const ModelParams& p) {
  // The tilt changes sign with the side, so the two limbs mirror each other above and below the
  // hand.
  for (int side : {-1, 1})
    AddPart(model, "Limb",
            {K::Capsule, {0, side * 0.3f, 0.06f}, {0.05f, 0.5f, 0.05f}, p.color, {side * 20.0f, 0, 0}});
  AddPart(model, "String", {K::Box, {0, 0, -0.04f}, {0.01f, 1.0f, 0.01f}, palette::Snow});
  AddPart(model, "Arrow", {K::Cylinder, {0, 0, 0.15f}, {0.025f, 0.6f, 0.025f}, palette::Wood, {90, 0, 0}});
  AddPivot(root, wp::BULLET_PIVOT, Vector3(0, 0, 0.45f) * p.size);
  AddFirstPersonHands(model, 0.0f);
}

void BuildMelee(GameObject& model, GameObject& root, const ModelParams& p) {
  const std::string& s = p.style;
  if (s == "gloves") {
    for (int side : {-1, 1})
      AddPart(model, "Glove", {K::Sphere, {side * 0.25f, 0, 0.05f}, {0.26f, 0.24f, 0.3f}, p.color});
  } else if (s == "sword") {
    AddPart(model, "Hilt", {K::Cylinder, {0, 0, 0}, {0.05f, 0.2f, 0.05f}, p.accent, {90, 0, 0}});
    AddPart(model, "Guard", {K::Box, {0, 0, 0.12f}, {0.3f, 0.05f, 0.05f}, palette::Sun});
    AddPart(model, "Blade", {K::Box, {0, 0, 0.6f}, {0.09f, 0.02f, 0.9f}, p.color});
  } else if (s == "chainsaw") {
    AddPart(model, "Motor", {K::Box, {0, 0.02f, 0}, {0.22f, 0.24f, 0.36f}, p.color});
    AddPart(model, "Bar", {K::Box, {0, 0, 0.5f}, {0.05f, 0.12f, 0.7f}, palette::Steel});
    // The chain is thicker and taller than the bar but 0.02 shorter, so the steel shows only at
    // the two ends.
    AddPart(model, "Chain", {K::Box, {0, 0, 0.5f}, {0.06f, 0.14f, 0.68f}, palette::Charcoal});
  } else {  // axe
    AddPart(model, "Handle", {K::Cylinder, {0, 0, 0.3f}, {0.05f, 0.8f, 0.05f}, palette::Wood, {90, 0, 0}});
    AddPart(model, "Head", {K::Box, {0, 0.12f, 0.62f}, {0.04f, 0.28f, 0.2f}, p.color});
  }
  // Melee weapons strike from a point ahead of the hand.
  AddPivot(root, wp::BULLET_PIVOT, Vector3(0, 0, 0.7f) * p.size);
  // Gloves already stand for the hands, so they get no arms.
  if (s != "gloves") AddFirstPersonHands(model, 0.0f);
}

// The first-person eye: above the weapon's left side and far enough behind it that the whole
// weapon shows, well sized, in the lower right of the view and points at the middle of it.
constexpr float EYE_SIDE = 0.34f;
constexpr float EYE_ABOVE_TOP = 0.16f;
constexpr float EYE_BEHIND_REAR = 0.45f;
constexpr float EYE_BEHIND_FRONT = 1.4f;

// Walks up from the part itself to the topmost parent, because the hand meshes sit below an "Arm"
// pivot and not directly under the hands object.
bool IsHandPart(const MeshRenderer& r) {
  for (Transform* t = r.transform(); t; t = t->parent())
    if (t->gameObject()->name() == wp::FP_HANDS) return true;
  return false;
}

Vector3 FirstPersonEye(GameObject& root) {
  Transform* frame = root.transform();
  // Starting from zero keeps the root's origin inside the framed range, and gives a usable eye
  // even if no part is found: -0.34, 0.16, -1.4.
  float rear = 0.0f, front = 0.0f, top = 0.0f;
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
    if (IsHandPart(*r)) continue;  // the eye frames the weapon; the hands come into view with it
    Bounds b = r->worldBounds();
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of `corner` choose the signs of x, y and z, so 5 (binary 101) is the corner
      // +x, -y, +z.
      Vector3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
      // The bounds are in world space but the eye is a position under the root, so each corner is
      // converted before it is compared.
      Vector3 local = frame->InverseTransformPoint(b.center + Vector3::Scale(b.extents, sign));
      rear = std::min(rear, local.z);
      front = std::max(front, local.z);
      top = std::max(top, local.y);
    }
  }
  // The farther back of two limits wins. A short weapon from z -0.1 to 0.4 gives min(-0.55, -1.0),
  // so its front decides; a long one from -0.5 to 1.2 gives min(-0.95, -0.2), so its rear does.
  return {-EYE_SIDE, top + EYE_ABOVE_TOP, std::min(rear - EYE_BEHIND_REAR, front - EYE_BEHIND_FRONT)};
}

}  // namespace

void BuildWeapon(GameObject& root, const ModelParams& p) {
  GameObject* model = AddPivot(root, wp::MODEL, {0, 0, 0});
  model->transform()->SetLocalScale(Vector3::one() * p.size);
  const std::string& s = p.style;
  if (auto it = GunShapes().find(s); it != GunShapes().end())
    BuildGun(*model, root, it->second, p);
  else if (s == "missile" || s == "rocket")
    BuildTube(*model, root, p, s == "rocket");
  else if (s == "flamethrower")
    BuildFlamer(*model, root, p);
  else if (s == "bow")
    BuildBow(*model, root, p);
  else
    BuildMelee(*model, root, p);
  // This has to come after the builders and the scaling, because the eye is measured from the
  // parts as they stand.
  AddPivot(root, wp::FPS_CAMERA_PIVOT, FirstPersonEye(root));
}

}  // namespace bf::content
