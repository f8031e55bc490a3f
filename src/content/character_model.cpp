/*
 * Assembles character bodies and their clothing from simple coloured shapes. BuildCharacterBody
 * lays out a tree of pivots, from the scaled model through hips and top body to the head, and
 * leaves empty slots in it. The four piece builders each hang one hat, pair of eyes, beak or pair
 * of shoes under a slot they are given and return its pivot. Pieces are placed relative to their
 * slot, so moving a slot or resizing the head or feet affects how all of them fit. A style string
 * picks the shapes, and an unknown style gets a default look.
 */
#include "content/character_model.h"

#include "content/model_kit.h"
#include "content/palette.h"

namespace bf::content {

namespace {

using K = ShapeKind;
namespace cp = character_parts;

// Side -1 is left and 1 is right, and multiplying by it mirrors the offsets. A zombie's legs are
// turned 6 degrees in opposite directions, as if caught in mid-step.
void BuildLegs(GameObject& hips, Color skin, bool zombie) {
  for (int side : {-1, 1}) {
    const char* name = side < 0 ? "LeftLeg" : "RightLeg";
    GameObject* leg = AddPivot(hips, name, {side * 0.17f, 0, 0}, {zombie ? side * 6.0f : 0, 0, 0});
    AddPart(*leg, std::string(name) + "Shape",
            {K::Capsule, {0, -0.24f, 0}, {0.2f, 0.5f, 0.2f}, Darker(skin, 0.85f)});
    AddPart(*leg, std::string(name) + "Foot",
            {K::Sphere, {0, -0.5f, 0.08f}, {0.24f, 0.14f, 0.34f}, palette::Orange});
  }
}

void BuildArms(GameObject& top, Color skin, Color hands, bool zombie) {
  for (int side : {-1, 1}) {
    const char* name = side < 0 ? "LeftArm" : "RightArm";
    // Arms reach forward to the weapon hand; zombies stretch both straight ahead.
    Vector3 euler = zombie ? Vector3(-85, 0, 0) : Vector3(side < 0 ? -40.0f : -65.0f, side * -18.0f, 0);
    // The arm and hand hang below this pivot, so its rotation swings both about the shoulder.
    GameObject* arm = AddPivot(top, name, {side * 0.44f, 0.32f, 0.02f}, euler);
    AddPart(*arm, std::string(name) + "Shape", {K::Capsule, {0, -0.22f, 0}, {0.17f, 0.48f, 0.17f}, skin});
    AddPart(*arm, std::string(name) + "Hand", {K::Sphere, {0, -0.48f, 0}, {0.2f, 0.2f, 0.2f}, hands});
  }
}

// The defaults describe the chicken. SpeciesOf fills this by position, so the order of the fields
// must not change without changing its lists.
struct Species {
  bool comb = true, wattle = true, tail = true, ears = false, boxy = false;
  float scale = 1.0f;
};

// The lists read comb, wattle, tail, ears, boxy, scale: a duck keeps only the tail and is 0.95 in
// size. Styles not named here, "zombie" among them, keep the defaults.
Species SpeciesOf(const std::string& style) {
  Species s;
  if (style == "chick") s = {false, false, false, false, false, 0.8f};
  if (style == "duck" || style == "penguin") s = {false, false, true, false, false, 0.95f};
  if (style == "bear") s = {false, false, false, true, false, 1.1f};
  if (style == "robot") s = {false, false, false, false, true, 1.0f};
  return s;
}

void BuildHead(GameObject& top, Color skin, const ModelParams& params, const Species& sp) {
  GameObject* head = AddPivot(top, cp::HEAD, {0, 0.86f, 0.02f});
  AddPart(*head, "HeadShape", {sp.boxy ? K::Box : K::Sphere, {0, 0, 0}, {0.8f, 0.74f, 0.76f}, skin});
  // Three lobes from front to back at depths 0.16, 0.02 and -0.12, the middle one 0.05 higher.
  if (sp.comb)
    for (int i = 0; i < 3; ++i)
      AddPart(*head, "Comb",
              {K::Sphere,
               {0, 0.4f + (i == 1 ? 0.05f : 0), 0.16f - i * 0.14f},
               {0.1f, 0.2f, 0.16f},
               params.accent});
  if (sp.wattle)
    AddPart(*head, "Wattle", {K::Sphere, {0, -0.3f, 0.33f}, {0.1f, 0.16f, 0.08f}, params.accent});
  if (sp.ears)
    for (int side : {-1, 1})
      AddPart(*head, "Ear", {K::Sphere, {side * 0.3f, 0.32f, 0}, {0.2f, 0.2f, 0.1f}, skin});
  if (sp.boxy) AddPart(*head, "Antenna", {K::Cylinder, {0, 0.5f, 0}, {0.04f, 0.3f, 0.04f}, params.accent});
  // The slots are the same for each species and belong to the head, so one piece fits them all and
  // follows the head's movement.
  AddPivot(*head, cp::EYES, {0, 0.08f, 0.33f});
  AddPivot(*head, cp::BEAKS, {0, -0.1f, 0.37f});
  AddPivot(*head, cp::HATS, {0, 0.32f, 0});
}

// Three feathers fanned 15 degrees apart, the middle one in the accent colour. They hang from the
// model and not from the top body, so their height is measured from the ground.
void AddTail(GameObject& model, const ModelParams& params) {
  for (int i = -1; i <= 1; ++i)
    AddPart(model, "TailFeather",
            {K::Capsule,
             {i * 0.12f, 1.15f, -0.42f},
             {0.12f, 0.5f, 0.1f},
             i == 0 ? params.accent : params.color,
             {-35, i * 15.0f, 0}});
}

}  // namespace

void BuildCharacterBody(GameObject& root, const ModelParams& params) {
  bool zombie = params.style == "zombie";
  Species sp = SpeciesOf(params.style);
  Color skin = params.color;
  GameObject* model = AddPivot(root, cp::MODEL, {0, 0, 0});
  // The species' scale multiplies the requested size, and everything under the model inherits it.
  model->transform()->SetLocalScale(Vector3::one() * params.size * sp.scale);
  GameObject* hips = AddPivot(*model, "Hips", {0, 0.58f, 0});
  BuildLegs(*hips, skin, zombie);
  // One slot serves both feet; its height matches that of the feet in BuildLegs.
  AddPivot(*hips, cp::SHOES, {0, -0.5f, 0.06f});
  if (sp.tail) AddTail(*model, params);
  // The zombie's forward lean is set here, so head, arms and weapon slot tilt with it.
  GameObject* top = AddPivot(*model, cp::TOP_BODY, {0, 0.72f, 0}, {zombie ? 12.0f : 0, 0, 0});
  AddPart(*top, "Torso", {sp.boxy ? K::Box : K::Sphere, {0, 0.2f, 0}, {0.86f, 0.92f, 0.72f}, skin});
  AddPart(*top, "Belly", {K::Sphere, {0, 0.12f, 0.2f}, {0.6f, 0.62f, 0.4f}, Lighter(params.accent, 0.2f)});
  if (zombie)
    AddPart(*top, "Rag", {K::Box, {0.12f, 0.0f, 0.3f}, {0.4f, 0.3f, 0.12f}, palette::Bark, {0, 0, 18}});
  BuildArms(*top, skin, params.accent, zombie);
  BuildHead(*top, skin, params, sp);
  AddPivot(*top, cp::GUNS, {0.22f, 0.28f, 0.5f});
  AddPivot(*top, cp::GRENADE_PIVOT, {-0.5f, 0.1f, 0.35f});
  // This pivot hangs from the root, outside the scaled model, so the scale is applied to its
  // height by hand: a bear of size 1 gets 2.25 * 1.1 = 2.475. The pivot itself stays unscaled.
  AddPivot(root, cp::HUD_PIVOT, {0, 2.25f * params.size * sp.scale, 0});
}

GameObject* BuildHat(GameObject& slot, const std::string& name, const ModelParams& p) {
  GameObject* hat = AddPivot(slot, name, {0, 0, 0});
  // Scales the offsets of the parts along with their sizes, so the piece keeps its proportions
  // around the slot.
  hat->transform()->SetLocalScale(Vector3::one() * p.size);
  const std::string& s = p.style;
  if (s == "tophat") {
    AddPart(*hat, "Brim", {K::Cylinder, {0, 0.02f, 0}, {0.75f, 0.04f, 0.75f}, p.color});
    AddPart(*hat, "Crown", {K::Cylinder, {0, 0.25f, 0}, {0.48f, 0.46f, 0.48f}, p.color});
    AddPart(*hat, "Band", {K::Cylinder, {0, 0.08f, 0}, {0.5f, 0.08f, 0.5f}, p.accent});
  } else if (s == "crown") {
    AddPart(*hat, "Ring", {K::Cylinder, {0, 0.08f, 0}, {0.5f, 0.16f, 0.5f}, palette::Sun});
    // Five spikes 72 degrees apart close the circle of radius 0.2; the first, at angle 0, points
    // to the front.
    for (int i = 0; i < 5; ++i) {
      float a = i * 72.0f * Mathf::Deg2Rad;
      AddPart(*hat, "Spike",
              {K::Cone, {std::sin(a) * 0.2f, 0.24f, std::cos(a) * 0.2f}, {0.1f, 0.18f, 0.1f}, palette::Sun});
    }
    AddPart(*hat, "Gem", {K::Sphere, {0, 0.1f, 0.25f}, {0.08f, 0.08f, 0.06f}, p.accent});
  } else if (s == "helmet" || s == "viking") {
    AddPart(*hat, "Dome", {K::Sphere, {0, -0.02f, 0}, {0.9f, 0.6f, 0.88f}, p.color});
    // Both styles share the dome; the horns lean outwards by 55 degrees, mirrored by side, and the
    // rim is for the plain helmet only.
    if (s == "viking")
      for (int side : {-1, 1})
        AddPart(
            *hat, "Horn",
            {K::Cone, {side * 0.42f, 0.14f, 0}, {0.14f, 0.4f, 0.14f}, palette::Cream, {0, 0, side * -55.0f}});
    else
      AddPart(*hat, "Rim", {K::Cylinder, {0, -0.12f, 0}, {0.96f, 0.05f, 0.94f}, p.accent});
  } else if (s == "cowboy") {
    AddPart(*hat, "Brim", {K::Cylinder, {0, 0.0f, 0}, {1.15f, 0.05f, 1.0f}, p.color});
    AddPart(*hat, "Crown", {K::Sphere, {0, 0.14f, 0}, {0.55f, 0.34f, 0.5f}, p.color});
    AddPart(*hat, "Band", {K::Cylinder, {0, 0.06f, 0}, {0.56f, 0.06f, 0.52f}, p.accent});
  } else if (s == "party" || s == "wizard") {
    AddPart(*hat, "Cone", {K::Cone, {0, 0.26f, 0}, {0.45f, s == "wizard" ? 0.8f : 0.55f, 0.45f}, p.color});
    // The pom has to follow the cone's tip. The wizard's cone is 0.8 tall around 0.26, which puts
    // the tip at 0.66 and the pom at 0.68; the party hat's tip is near 0.535 and its pom at 0.55.
    AddPart(*hat, "Pom", {K::Sphere, {0, s == "wizard" ? 0.68f : 0.55f, 0}, {0.12f, 0.12f, 0.12f}, p.accent});
  } else if (s == "beanie" || s == "beret") {
    AddPart(*hat, "Cap",
            {K::Sphere,
             {0, 0.02f, s == "beret" ? -0.04f : 0},
             {0.86f, 0.42f, 0.84f},
             p.color,
             {s == "beret" ? -12.0f : 0, 0, 0}});
    if (s == "beanie") AddPart(*hat, "Pom", {K::Sphere, {0, 0.22f, 0}, {0.16f, 0.16f, 0.16f}, p.accent});
  } else if (s == "bandana") {
    AddPart(*hat, "Band", {K::Cylinder, {0, -0.12f, 0}, {0.84f, 0.14f, 0.8f}, p.color});
    for (int side : {-1, 1})
      AddPart(
          *hat, "Tail",
          {K::Box, {side * 0.06f, -0.16f, -0.44f}, {0.08f, 0.26f, 0.04f}, p.color, {20, 0, side * 25.0f}});
  } else if (s == "santa") {
    AddPart(*hat, "Cone", {K::Cone, {0, 0.2f, -0.05f}, {0.7f, 0.55f, 0.7f}, p.color, {-15, 0, 0}});
    AddPart(*hat, "Fur", {K::Cylinder, {0, -0.02f, 0}, {0.8f, 0.12f, 0.8f}, palette::Snow});
    // Set back by 0.2 because the cone above is tilted backwards.
    AddPart(*hat, "Pom", {K::Sphere, {0, 0.45f, -0.2f}, {0.16f, 0.16f, 0.16f}, palette::Snow});
  } else if (s == "chef") {
    AddPart(*hat, "Band", {K::Cylinder, {0, 0.06f, 0}, {0.62f, 0.14f, 0.62f}, palette::Snow});
    AddPart(*hat, "Puff", {K::Sphere, {0, 0.3f, 0}, {0.75f, 0.45f, 0.75f}, palette::Snow});
  } else {  // cap
    // Also the result for any style not matched above, so a hat is never empty.
    AddPart(*hat, "Cap", {K::Sphere, {0, 0.0f, 0}, {0.84f, 0.4f, 0.82f}, p.color});
    AddPart(*hat, "Visor", {K::Box, {0, -0.06f, 0.42f}, {0.5f, 0.04f, 0.34f}, p.accent, {-8, 0, 0}});
  }
  return hat;
}

GameObject* BuildEyes(GameObject& slot, const std::string& name, const ModelParams& p) {
  GameObject* eyes = AddPivot(slot, name, {0, 0, 0});
  eyes->transform()->SetLocalScale(Vector3::one() * p.size);
  const std::string& s = p.style;
  // These styles, and the cyclops below, are single shapes across the middle of the face, so they
  // return before the loop that builds one eye per side.
  if (s == "visor" || s == "laser") {
    AddPart(*eyes, "Visor", {K::Box, {0, 0.02f, 0.02f}, {0.62f, 0.14f, 0.08f}, p.color});
    if (s == "laser")
      for (int side : {-1, 1})
        AddPart(*eyes, "Beam", {K::Sphere, {side * 0.15f, 0.02f, 0.06f}, {0.1f, 0.1f, 0.05f}, palette::Snow});
    return eyes;
  }
  if (s == "cyclops") {
    AddPart(*eyes, "Eye", {K::Sphere, {0, 0.02f, 0}, {0.32f, 0.32f, 0.14f}, palette::Snow});
    AddPart(*eyes, "Pupil", {K::Sphere, {0, 0.02f, 0.06f}, {0.14f, 0.14f, 0.06f}, p.color});
    return eyes;
  }
  for (int side : {-1, 1}) {
    Vector3 at{side * 0.15f, 0, 0};
    // Only the right eye gets the lens and chain; the left one falls through to the plain eye
    // further down.
    if (s == "monocle" && side > 0) {
      AddPart(*eyes, "Eye", {K::Sphere, at, {0.2f, 0.22f, 0.1f}, palette::Snow});
      AddPart(*eyes, "Lens",
              {K::Cylinder, at + Vector3(0, 0, 0.05f), {0.26f, 0.03f, 0.26f}, p.color, {90, 0, 0}});
      AddPart(*eyes, "Chain", {K::Box, at + Vector3(0.1f, -0.2f, 0.04f), {0.02f, 0.3f, 0.02f}, p.color});
      continue;
    }
    // The lens takes the place of the eye and pupil. Plain glasses get a pale sky tint, the dark
    // kinds the piece's own colour.
    if (s == "glasses" || s == "shades" || s == "sunglasses") {
      AddPart(*eyes, "Lens",
              {K::Cylinder,
               at + Vector3(0, 0, 0.02f),
               {0.24f, 0.04f, 0.2f},
               s != "glasses" ? p.color : Lighter(palette::Sky, 0.6f),
               {90, 0, 0}});
      AddPart(*eyes, "Frame", {K::Box, {0, 0.02f, 0.03f}, {0.5f, 0.03f, 0.03f}, p.color});
      continue;
    }
    // Sleepy eyes are half as tall, while the pupil comes out 0.1 high in both cases.
    float h = s == "sleepy" ? 0.11f : 0.22f;
    AddPart(*eyes, "Eye", {K::Sphere, at, {0.2f, h, 0.1f}, palette::Snow});
    AddPart(*eyes, "Pupil",
            {K::Sphere,
             at + Vector3(0, s == "happy" ? 0.02f : 0, 0.04f),
             {0.09f, std::min(h, 0.1f), 0.05f},
             p.color});
    // The mirrored 20 degree turn lowers the inner ends of the brows, which makes the frown.
    if (s == "angry")
      AddPart(
          *eyes, "Brow",
          {K::Box, at + Vector3(0, 0.13f, 0.03f), {0.2f, 0.04f, 0.04f}, palette::Ink, {0, 0, side * 20.0f}});
  }
  return eyes;
}

GameObject* BuildBeak(GameObject& slot, const std::string& name, const ModelParams& p) {
  GameObject* beak = AddPivot(slot, name, {0, 0, 0});
  beak->transform()->SetLocalScale(Vector3::one() * p.size);
  const std::string& s = p.style;
  if (s == "parrot") {
    // A turn of 90 degrees would point the cone straight ahead; 110 makes it hook downwards.
    AddPart(*beak, "Upper", {K::Cone, {0, 0.0f, 0.08f}, {0.18f, 0.26f, 0.18f}, p.color, {110, 0, 0}});
  } else if (s == "fangs") {
    // The beak has a fixed colour here, so the piece's colour goes to the fangs alone.
    AddPart(*beak, "Beak", {K::Sphere, {0, 0, 0.04f}, {0.26f, 0.12f, 0.22f}, palette::Sun});
    for (int side : {-1, 1})
      AddPart(*beak, "Fang",
              {K::Cone, {side * 0.07f, -0.09f, 0.1f}, {0.05f, 0.1f, 0.05f}, p.color, {180, 0, 0}});
  } else if (s == "grin") {
    AddPart(*beak, "Upper", {K::Sphere, {0, 0.03f, 0.06f}, {0.34f, 0.1f, 0.26f}, p.color});
    AddPart(*beak, "Lower", {K::Sphere, {0, -0.06f, 0.03f}, {0.3f, 0.08f, 0.2f}, Darker(p.color, 0.8f)});
    AddPart(*beak, "Teeth", {K::Box, {0, -0.015f, 0.12f}, {0.22f, 0.04f, 0.04f}, palette::Snow});
  } else if (s == "smile" || s == "teeth") {
    AddPart(*beak, "Mouth", {K::Box, {0, 0, 0}, {0.3f, 0.08f, 0.05f}, palette::Ink});
    if (s == "teeth")
      for (int i = -1; i <= 1; ++i)
        AddPart(*beak, "Tooth", {K::Box, {i * 0.08f, -0.04f, 0.02f}, {0.05f, 0.06f, 0.03f}, p.color});
  } else if (s == "mustache") {
    // As with the fangs, the beak's colour is fixed and the piece's colour is for the whiskers.
    AddPart(*beak, "Beak", {K::Sphere, {0, 0, 0.04f}, {0.22f, 0.12f, 0.22f}, palette::Sun});
    for (int side : {-1, 1})
      AddPart(
          *beak, "Whisker",
          {K::Capsule, {side * 0.13f, -0.07f, 0.1f}, {0.07f, 0.18f, 0.07f}, p.color, {0, 0, side * 70.0f}});
  } else if (s == "duck") {
    AddPart(*beak, "Upper", {K::Sphere, {0, 0.02f, 0.08f}, {0.4f, 0.08f, 0.34f}, p.color});
    AddPart(*beak, "Lower", {K::Sphere, {0, -0.03f, 0.06f}, {0.36f, 0.06f, 0.3f}, Darker(p.color, 0.85f)});
  } else {  // classic pointed beak
    AddPart(*beak, "Upper", {K::Cone, {0, 0.02f, 0.1f}, {0.22f, 0.24f, 0.16f}, p.color, {90, 0, 0}});
    // Smaller, lower and darker than the upper half, so the two can be told apart.
    AddPart(*beak, "Lower",
            {K::Cone, {0, -0.05f, 0.07f}, {0.16f, 0.16f, 0.1f}, Darker(p.color, 0.85f), {90, 0, 0}});
  }
  return beak;
}

// Both shoes share one pivot, so they are shown or hidden together.
GameObject* BuildShoes(GameObject& slot, const std::string& name, const ModelParams& p) {
  GameObject* shoes = AddPivot(slot, name, {0, 0, 0});
  shoes->transform()->SetLocalScale(Vector3::one() * p.size);
  const std::string& s = p.style;
  for (int side : {-1, 1}) {
    // The sideways 0.17 equals the leg offset in BuildLegs; change one and the shoes no longer sit
    // on the feet.
    Vector3 at{side * 0.17f, 0.02f, 0.03f};
    if (s == "bare") {
      // The pivot is still returned, without parts, so bare feet count as a piece like the others.
      continue;  // the body's own feet show
    } else if (s == "rocket") {
      AddPart(*shoes, "Boot", {K::Box, at + Vector3(0, 0.06f, 0), {0.26f, 0.2f, 0.4f}, p.color});
      AddPart(*shoes, "Jet",
              {K::Cone, at + Vector3(0, 0.06f, -0.28f), {0.16f, 0.2f, 0.16f}, palette::Sun, {-90, 0, 0}});
    } else if (s == "boots") {
      AddPart(*shoes, "Boot", {K::Box, at + Vector3(0, 0.08f, 0), {0.26f, 0.26f, 0.38f}, p.color});
    } else if (s == "flippers") {
      AddPart(*shoes, "Flipper", {K::Box, at + Vector3(0, -0.02f, 0.12f), {0.3f, 0.05f, 0.6f}, p.color});
    } else if (s == "rollers") {
      AddPart(*shoes, "Skate", {K::Box, at + Vector3(0, 0.04f, 0), {0.26f, 0.16f, 0.4f}, p.color});
      // One roller in front and one behind, turned 90 degrees so that the axle runs across the
      // shoe.
      for (float z : {-0.12f, 0.12f})
        AddPart(*shoes, "Roller",
                {K::Cylinder, at + Vector3(0, -0.08f, z), {0.1f, 0.08f, 0.1f}, p.accent, {0, 0, 90}});
    } else {  // sneakers, slippers
      // Larger than the body's foot on each axis, 0.28 by 0.18 by 0.42 against 0.24 by 0.14 by
      // 0.34, because the foot is still there inside it.
      AddPart(*shoes, "Shoe", {K::Sphere, at, {0.28f, 0.18f, 0.42f}, p.color});
      AddPart(*shoes, "Sole", {K::Box, at + Vector3(0, -0.07f, 0), {0.28f, 0.04f, 0.42f}, p.accent});
    }
  }
  return shoes;
}

}  // namespace bf::content
