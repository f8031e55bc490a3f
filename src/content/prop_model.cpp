/*
 * Builds world objects out of coloured primitives, picking a builder function by style name.
 * BuildProp adds a scaled pivot under the caller's root, fills in an empty style, looks the name
 * up in Props() and lets the builder hang its parts on that pivot. Positions are part centres and
 * sizes are full extents, so a part 1.2 tall centred at 0.6 stands on y = 0. The lookup,
 * IsPropStyle and PropStyles share one table, so a builder added there is known to all three.
 */
#include "content/prop_model.h"

#include <functional>
#include <map>

#include "content/model_kit.h"
#include "content/palette.h"
#include "content/weapon_model.h"

namespace bf::content {

namespace {

using K = ShapeKind;
using PropFn = std::function<void(GameObject&, const ModelParams&)>;

void Barrel(GameObject& r, const ModelParams& p) {
  AddPart(r, "Drum", {K::Cylinder, {0, 0.6f, 0}, {0.8f, 1.2f, 0.8f}, p.color});
  // The hoops are 0.84 wide against the drum's 0.8, so they stand out by 0.02 all round instead of
  // sharing its surface.
  for (float y : {0.25f, 0.95f})
    AddPart(r, "Hoop", {K::Cylinder, {0, y, 0}, {0.84f, 0.08f, 0.84f}, p.accent});
  // Turned 45 degrees about z to make a diamond, and centred at z 0.4, which is the drum's radius,
  // so it sits on the front.
  AddPart(r, "Label", {K::Box, {0, 0.6f, 0.4f}, {0.35f, 0.35f, 0.02f}, palette::Sun, {0, 0, 45}});
}

void GasTank(GameObject& r, const ModelParams& p) {
  AddPart(r, "Tank", {K::Capsule, {0, 0.55f, 0}, {0.6f, 1.1f, 0.6f}, p.color});
  // Spans y 1.075 to 1.225, so its foot is sunk 0.025 into the rounded top of the tank and no gap
  // shows.
  AddPart(r, "Valve", {K::Cylinder, {0, 1.15f, 0}, {0.15f, 0.15f, 0.15f}, palette::Steel});
}

void Mine(GameObject& r, const ModelParams& p) {
  AddPart(r, "Plate", {K::Cylinder, {0, 0.06f, 0}, {0.7f, 0.12f, 0.7f}, p.color});
  // The button starts at y 0.11, just under the plate's top at 0.12, and rises to 0.19.
  AddPart(r, "Button", {K::Cylinder, {0, 0.15f, 0}, {0.2f, 0.08f, 0.2f}, palette::Tomato});
}

void Crate(GameObject& r, const ModelParams& p) {
  AddPart(r, "Crate", {K::Box, {0, 0.5f, 0}, {1, 1, 1}, p.color});
  for (int side : {-1, 1})
    AddPart(r, "Slat", {K::Box, {0, 0.5f, side * 0.51f}, {1.02f, 0.16f, 0.02f}, p.accent, {0, 0, 45}});
}

void LootBox(GameObject& r, const ModelParams& p) {
  // The parts hang on one pivot of their own, so the whole chest can be posed through it without
  // touching the model pivot that carries the scale.
  GameObject* crate = AddPivot(r, "Crate", {0, 0, 0});
  AddPart(*crate, "Box", {K::Box, {0, 0.45f, 0}, {1.2f, 0.9f, 0.9f}, p.color});
  AddPart(*crate, "Lid", {K::Box, {0, 0.95f, 0}, {1.25f, 0.14f, 0.95f}, p.accent});
  AddPart(*crate, "Lock", {K::Box, {0, 0.75f, 0.47f}, {0.2f, 0.25f, 0.06f}, palette::Sun});
  // A sphere squashed to 0.04 deep serves as a round badge; it spans z 0.44 to 0.48 and so breaks
  // through the box front at 0.45.
  AddPart(*crate, "Mark", {K::Sphere, {0, 0.45f, 0.46f}, {0.3f, 0.3f, 0.04f}, palette::Snow});
}

void Flag(GameObject& r, const ModelParams& p) {
  AddPart(r, "Pole", {K::Cylinder, {0, 1.5f, 0}, {0.1f, 3.0f, 0.1f}, palette::Snow});
  // The cloth is 1.0 wide and centred at x 0.55, so its inner edge lies at 0.05, exactly the
  // pole's radius. Changing the width means moving the centre too.
  AddPart(r, "Cloth", {K::Box, {0.55f, 2.5f, 0}, {1.0f, 0.65f, 0.04f}, p.color});
  AddPart(r, "Knob", {K::Sphere, {0, 3.05f, 0}, {0.18f, 0.18f, 0.18f}, palette::Sun});
}

// Three discs of equal height, each raised 0.02 above the wider one below. Their tops lie at 0.10,
// 0.12 and 0.14, so none shares a plane with another and the rings stay visible.
void FlagPoint(GameObject& r, const ModelParams& p) {
  AddPart(r, "Pad", {K::Cylinder, {0, 0.05f, 0}, {3.0f, 0.1f, 3.0f}, p.color});
  AddPart(r, "Ring", {K::Cylinder, {0, 0.07f, 0}, {2.4f, 0.1f, 2.4f}, Lighter(p.color, 0.5f)});
  AddPart(r, "Core", {K::Cylinder, {0, 0.09f, 0}, {1.6f, 0.1f, 1.6f}, p.color});
}

void Billboard(GameObject& r, const ModelParams& p) {
  // Through BuildProp size is already 1 here, so w is 6 and the pivot does the scaling; only a
  // direct call with another size would widen the board alone.
  float w = 6 * p.size;
  for (int side : {-1, 1})
    AddPart(r, "Leg", {K::Box, {side * w * 0.35f, 2.0f, 0}, {0.25f, 4.0f, 0.25f}, palette::Steel});
  AddPart(r, "Board", {K::Box, {0, 4.6f, 0}, {w, 2.6f, 0.2f}, p.accent});
  // There is a poster on each side of the board, 0.4 narrower and lower so that the accent colour
  // shows as a 0.2 frame around it.
  AddPart(r, "Poster", {K::Box, {0, 4.6f, -0.12f}, {w - 0.4f, 2.2f, 0.05f}, p.color});
  AddPart(r, "Poster", {K::Box, {0, 4.6f, 0.12f}, {w - 0.4f, 2.2f, 0.05f}, p.color});
  // The two splashes have opposite x because a viewer behind the board sees x reversed; this way
  // the splash appears on the same side of both posters.
  AddPart(r, "Splash", {K::Sphere, {-w * 0.2f, 4.7f, -0.16f}, {1.4f, 1.4f, 0.05f}, palette::Sun});
  AddPart(r, "Splash", {K::Sphere, {w * 0.2f, 4.7f, 0.16f}, {1.4f, 1.4f, 0.05f}, palette::Sun});
}

void DamageZone(GameObject& r, const ModelParams& p) {
  // The pool is one unit across, so the object's scale can be read directly as the zone's
  // diameter.
  AddPart(r, "Pool", {K::Cylinder, {0, 0.03f, 0}, {1.0f, 0.06f, 1.0f}, p.color});
  // Bubbles run along x at -0.27, -0.09, 0.09 and 0.27, while i % 2 alternates z between -0.1 and
  // 0.1 to give a zigzag.
  for (int i = 0; i < 4; ++i)
    AddPart(r, "Bubble",
            {K::Sphere,
             {(i - 1.5f) * 0.18f, 0.08f, (i % 2) * 0.2f - 0.1f},
             {0.1f, 0.1f, 0.1f},
             Lighter(p.color, 0.4f)});
}

void Ammo(GameObject& r, const ModelParams& p) {
  AddPart(r, "Box", {K::Box, {0, 0.25f, 0}, {0.7f, 0.4f, 0.45f}, p.color});
  // Three shells at x -0.18, 0 and 0.18, with their feet at y 0.425, a little below the box top at
  // 0.45.
  for (int i = -1; i <= 1; ++i)
    AddPart(r, "Shell", {K::Cylinder, {i * 0.18f, 0.55f, 0}, {0.1f, 0.25f, 0.1f}, palette::Sun});
}

void Heart(GameObject& r, const ModelParams& p) {
  // Each lobe has radius 0.21 but is only 0.18 off centre, so the two overlap in the middle and
  // leave the notch of the heart above.
  for (int side : {-1, 1})
    AddPart(r, "Lobe", {K::Sphere, {side * 0.18f, 0.75f, 0}, {0.42f, 0.42f, 0.3f}, p.color});
  // The half turn about x points the cone down: its wide end is at y 0.7, inside the lobes, and
  // its point at 0.2.
  AddPart(r, "Tip", {K::Cone, {0, 0.45f, 0}, {0.6f, 0.5f, 0.3f}, p.color, {180, 0, 0}});
}

// Serves both "grenade" and "smoke"; the style is not read here, so the two differ only by the
// colours passed in.
void Grenade(GameObject& r, const ModelParams& p) {
  AddPart(r, "Shell", {K::Sphere, {0, 0.3f, 0}, {0.4f, 0.5f, 0.4f}, p.color});
  AddPart(r, "Cap", {K::Cylinder, {0, 0.6f, 0}, {0.16f, 0.12f, 0.16f}, palette::Steel});
  AddPart(r, "Pin", {K::Cylinder, {0.12f, 0.64f, 0}, {0.1f, 0.02f, 0.1f}, p.accent});
}

void Molotov(GameObject& r, const ModelParams& p) {
  AddPart(r, "Bottle", {K::Cylinder, {0, 0.3f, 0}, {0.3f, 0.5f, 0.3f}, p.color});
  // The neck runs from y 0.525 to 0.775, reaching into the bottle below and the rag above so the
  // three read as one piece.
  AddPart(r, "Neck", {K::Cylinder, {0, 0.65f, 0}, {0.12f, 0.25f, 0.12f}, p.color});
  AddPart(r, "Rag", {K::Sphere, {0, 0.82f, 0}, {0.16f, 0.16f, 0.16f}, palette::Orange});
}

void LootGun(GameObject& r, const ModelParams& p) {
  GameObject* gun = AddPivot(r, "Gun", {0, 0.6f, 0}, {0, 0, 0});
  // The same params go on to the weapon builder, style included. If the caller left the style
  // empty, BuildProp has made it "lootgun" by now, so a particular gun has to be named in
  // params.style. Size is already 1, so the gun is scaled once, by the pivot.
  BuildWeapon(*gun, p);
  AddPart(r, "Glow", {K::Cylinder, {0, 0.02f, 0}, {1.1f, 0.04f, 1.1f}, Lighter(palette::Sun, 0.3f)});
}

void Tree(GameObject& r, const ModelParams& p) {
  AddPart(r, "Trunk", {K::Cylinder, {0, 1.2f, 0}, {0.45f, 2.4f, 0.45f}, palette::Bark});
  // The crown's underside is at y 2.0 and the trunk's top at 2.4, so the trunk ends hidden in the
  // foliage.
  AddPart(r, "Crown", {K::Sphere, {0, 3.2f, 0}, {2.6f, 2.4f, 2.6f}, p.color});
  AddPart(r, "Crown", {K::Sphere, {0.6f, 3.9f, 0.3f}, {1.6f, 1.5f, 1.6f}, Lighter(p.color, 0.15f)});
}

void Pine(GameObject& r, const ModelParams& p) {
  AddPart(r, "Trunk", {K::Cylinder, {0, 0.8f, 0}, {0.4f, 1.6f, 0.4f}, palette::Bark});
  // Tiers are 2.0 tall but only 1.2 apart, so each overlaps the next by 0.8. Widths go 2.8, 2.1,
  // 1.4 and the shade factor 1.0, 0.94, 0.88, which makes the top tier the darkest.
  for (int i = 0; i < 3; ++i)
    AddPart(r, "Tier",
            {K::Cone,
             {0, 2.0f + i * 1.2f, 0},
             {2.8f - i * 0.7f, 2.0f, 2.8f - i * 0.7f},
             Darker(p.color, 1.0f - i * 0.06f)});
}

void Rock(GameObject& r, const ModelParams& p) {
  // At 1.1 tall and centred at 0.4, the boulder reaches below y 0, so it looks bedded in the
  // ground rather than balanced on it.
  AddPart(r, "Rock", {K::Sphere, {0, 0.4f, 0}, {1.6f, 1.1f, 1.3f}, p.color, {0, 20, 8}});
  AddPart(r, "Chip", {K::Sphere, {0.6f, 0.25f, 0.4f}, {0.7f, 0.5f, 0.6f}, Darker(p.color, 0.9f)});
}

void Bench(GameObject& r, const ModelParams& p) {
  AddPart(r, "Seat", {K::Box, {0, 0.5f, 0}, {2.0f, 0.1f, 0.5f}, p.color});
  AddPart(r, "Back", {K::Box, {0, 0.85f, -0.22f}, {2.0f, 0.4f, 0.08f}, p.color});
  // Legs end at y 0.5, the middle of the seat board, so their tops stay hidden inside it.
  for (int side : {-1, 1})
    AddPart(r, "Leg", {K::Box, {side * 0.85f, 0.25f, 0}, {0.1f, 0.5f, 0.45f}, palette::Charcoal});
}

void Cone(GameObject& r, const ModelParams& p) {
  AddPart(r, "Base", {K::Box, {0, 0.03f, 0}, {0.5f, 0.06f, 0.5f}, p.color});
  AddPart(r, "Cone", {K::Cone, {0, 0.4f, 0}, {0.4f, 0.7f, 0.4f}, p.color});
  // The cone is about 0.11 in radius at the stripe's lower edge, y 0.37, and narrower above. The
  // stripe's 0.13 therefore clears it over its full height.
  AddPart(r, "Stripe", {K::Cylinder, {0, 0.42f, 0}, {0.26f, 0.1f, 0.26f}, palette::Snow});
}

void Lamp(GameObject& r, const ModelParams& p) {
  AddPart(r, "Post", {K::Cylinder, {0, 2.0f, 0}, {0.15f, 4.0f, 0.15f}, palette::Charcoal});
  // The bulb's underside is at y 3.85, so it swallows the top 0.15 of the post.
  AddPart(r, "Bulb", {K::Sphere, {0, 4.1f, 0}, {0.5f, 0.5f, 0.5f}, p.color});
}

void House(GameObject& r, const ModelParams& p) {
  AddPart(r, "Walls", {K::Box, {0, 1.5f, 0}, {4, 3, 4}, p.color});
  AddPart(r, "Roof", {K::Ramp, {0, 3.75f, 1}, {4.4f, 1.5f, 2.2f}, p.accent});
  AddPart(r, "Roof", {K::Ramp, {0, 3.75f, -1}, {4.4f, 1.5f, 2.2f}, p.accent, {0, 180, 0}});
  // The wall's front face is at z 2. Centring the door at 2.01 leaves part of its 0.05 thickness
  // in front, which keeps it visible; the windows use the same offset.
  AddPart(r, "Door", {K::Box, {0, 0.9f, 2.01f}, {0.9f, 1.8f, 0.05f}, palette::Wood});
  for (int side : {-1, 1})
    AddPart(r, "Window",
            {K::Box, {side * 1.2f, 1.8f, 2.01f}, {0.8f, 0.7f, 0.05f}, Lighter(palette::Sky, 0.4f)});
}

void Tower(GameObject& r, const ModelParams& p) {
  // Four legs, one for each pair of signs, at 1.2 from the middle so they stay under the deck,
  // which reaches 1.5.
  for (int x : {-1, 1})
    for (int z : {-1, 1})
      AddPart(r, "Leg", {K::Box, {x * 1.2f, 2.5f, z * 1.2f}, {0.25f, 5, 0.25f}, palette::Wood});
  AddPart(r, "Deck", {K::Box, {0, 5.1f, 0}, {3, 0.2f, 3}, p.color});
  AddPart(r, "Roof", {K::Cone, {0, 6.6f, 0}, {3.6f, 1.4f, 3.6f}, p.accent});
}

void Dog(GameObject& r, const ModelParams& p) {
  // One body serves both pets, and the style in the params decides, not the table key. With an
  // empty style BuildProp copies the key in, so "cat" arrives here as "cat"; a style other than
  // that gives the full-size dog.
  float s = p.style == "cat" ? 0.8f : 1.0f;
  // Capsules stand along y, so the quarter turn about x lays the body along z, with the head at
  // the +z end.
  AddPart(r, "Body", {K::Capsule, {0, 0.45f * s, 0}, {0.4f * s, 0.8f * s, 0.4f * s}, p.color, {90, 0, 0}});
  AddPart(r, "Head", {K::Sphere, {0, 0.75f * s, 0.45f * s}, {0.42f * s, 0.4f * s, 0.42f * s}, p.color});
  for (int side : {-1, 1}) {
    AddPart(r, "Ear",
            {K::Cone, {side * 0.14f * s, 0.98f * s, 0.45f * s}, {0.12f * s, 0.2f * s, 0.1f * s}, p.accent});
    // The eye's size is not multiplied by s, so the smaller cat gets eyes that are larger for its
    // head.
    AddPart(r, "Eye",
            {K::Sphere, {side * 0.09f * s, 0.8f * s, 0.65f * s}, {0.07f, 0.09f, 0.04f}, palette::Ink});
    // The z offsets are the front and rear pair; together with side this gives four legs reaching
    // from the ground to 0.3 * s, just inside the body.
    for (float z : {0.25f, -0.25f})
      AddPart(r, "Leg",
              {K::Cylinder, {side * 0.12f * s, 0.15f * s, z * s}, {0.1f * s, 0.3f * s, 0.1f * s}, p.color});
  }
  // The negative turn about x leans the tail's upper end back towards -z, away from the head.
  AddPart(r, "Tail",
          {K::Capsule, {0, 0.6f * s, -0.45f * s}, {0.08f, 0.35f * s, 0.08f}, p.accent, {-40, 0, 0}});
}

void Chicken(GameObject& r, const ModelParams& p) {
  AddPart(r, "Body", {K::Sphere, {0, 0.35f, 0}, {0.45f, 0.45f, 0.55f}, p.color});
  AddPart(r, "Head", {K::Sphere, {0, 0.65f, 0.18f}, {0.25f, 0.25f, 0.25f}, p.color});
  AddPart(r, "Comb", {K::Box, {0, 0.8f, 0.18f}, {0.04f, 0.1f, 0.15f}, palette::Tomato});
  // A cone points up by default; 90 degrees about x aims it forward along +z.
  AddPart(r, "Beak", {K::Cone, {0, 0.64f, 0.33f}, {0.08f, 0.12f, 0.08f}, palette::Orange, {90, 0, 0}});
  for (int side : {-1, 1})
    AddPart(r, "Leg", {K::Cylinder, {side * 0.08f, 0.08f, 0}, {0.04f, 0.16f, 0.04f}, palette::Orange});
}

void Meme(GameObject& r, const ModelParams& p) {
  AddPart(r, "Face", {K::Sphere, {0, 1.0f, 0}, {1.8f, 1.8f, 1.0f}, p.color});
  // Flat eyes centred at z 0.45 lie close to the curved face there, at about 0.44, so roughly half
  // their depth shows.
  for (int side : {-1, 1})
    AddPart(r, "Eye", {K::Sphere, {side * 0.35f, 1.25f, 0.45f}, {0.3f, 0.4f, 0.15f}, palette::Ink});
  AddPart(r, "Grin", {K::Box, {0, 0.7f, 0.48f}, {0.9f, 0.18f, 0.08f}, palette::Ink});
}

// Chooses by params.style, which BuildProp fills from the key when it is empty. A style set by the
// caller wins, so key "burger" with style "donut" builds a donut, and a style other than the three
// tested falls through to pizza.
void Food(GameObject& r, const ModelParams& p) {
  const std::string& s = p.style;
  if (s == "burger") {
    AddPart(r, "Bun", {K::Sphere, {0, 0.45f, 0}, {0.9f, 0.4f, 0.9f}, palette::Sand});
    AddPart(r, "Patty", {K::Cylinder, {0, 0.25f, 0}, {0.92f, 0.14f, 0.92f}, palette::Bark});
    // The lettuce is the widest layer, 0.98 against 0.92 for the patty and 0.9 for the bun, so a
    // green rim shows from the side.
    AddPart(r, "Lettuce", {K::Cylinder, {0, 0.33f, 0}, {0.98f, 0.04f, 0.98f}, palette::Leaf});
    AddPart(r, "Base", {K::Cylinder, {0, 0.1f, 0}, {0.88f, 0.18f, 0.88f}, palette::Sand});
  } else if (s == "watermelon") {
    AddPart(r, "Melon", {K::Sphere, {0, 0.45f, 0}, {1.1f, 0.9f, 0.9f}, palette::Leaf});
  } else if (s == "donut") {
    AddPart(r, "Ring", {K::Cylinder, {0, 0.15f, 0}, {0.9f, 0.3f, 0.9f}, palette::Sand});
    // The only use of the caller's colour among the foods; the others have fixed tones.
    AddPart(r, "Icing", {K::Cylinder, {0, 0.28f, 0}, {0.85f, 0.06f, 0.85f}, p.color});
    // Nothing is cut out: the hole is a dark plug from y -0.01 to 0.33, tall enough to show above
    // the icing, whose top is at 0.31.
    AddPart(r, "Hole", {K::Cylinder, {0, 0.16f, 0}, {0.3f, 0.34f, 0.3f}, palette::Ink});
  } else {  // pizza
    AddPart(r, "Slice", {K::Ramp, {0, 0.05f, 0}, {0.8f, 0.1f, 1.0f}, palette::Sun});
    AddPart(r, "Pepperoni", {K::Cylinder, {0, 0.11f, -0.1f}, {0.18f, 0.02f, 0.18f}, palette::Tomato});
  }
}

void TireStack(GameObject& r, const ModelParams& p) {
  // Tires sit 0.3 apart but are 0.28 tall, which leaves a thin seam between them. Only the middle
  // one takes the accent colour.
  for (int i = 0; i < 3; ++i)
    AddPart(r, "Tire",
            {K::Cylinder, {0, 0.15f + i * 0.3f, 0}, {0.9f, 0.28f, 0.9f}, i == 1 ? p.accent : p.color});
}

void BeachBall(GameObject& r, const ModelParams& p) {
  AddPart(r, "Ball", {K::Sphere, {0, 0.5f, 0}, {1, 1, 1}, p.color});
  // Turned about z so its axis runs along x, this band circles the ball. At 1.02 across it stands
  // just outside the ball's 1.0.
  AddPart(r, "Stripe", {K::Cylinder, {0, 0.5f, 0}, {1.02f, 0.3f, 1.02f}, palette::Snow, {0, 0, 90}});
  // An upright rod slightly longer than the ball, of which only the two ends show, as round
  // patches at the top and bottom.
  AddPart(r, "Stripe", {K::Cylinder, {0, 0.5f, 0}, {0.3f, 1.02f, 0.3f}, palette::Sun});
}

void WoodenRamp(GameObject& r, const ModelParams& p) {
  // The ramp solid rises towards +z, so the low edge is at z -1.5 and the 1.0 high edge at z 1.5.
  AddPart(r, "Ramp", {K::Ramp, {0, 0.5f, 0}, {2.0f, 1.0f, 3.0f}, p.color});
}

void FenceSegment(GameObject& r, const ModelParams& p) {
  // Posts at x -1, 0 and 1 are 0.15 deep and the rails only 0.08, so the rails pass through them.
  // The rails end at 1.1, just past the outer posts at 1.075.
  for (int i = -1; i <= 1; ++i)
    AddPart(r, "Post", {K::Box, {i * 1.0f, 0.6f, 0}, {0.15f, 1.2f, 0.15f}, Darker(p.color, 0.85f)});
  for (float y : {0.4f, 0.9f}) AddPart(r, "Rail", {K::Box, {0, y, 0}, {2.2f, 0.15f, 0.08f}, p.color});
}

void Sofa(GameObject& r, const ModelParams& p) {
  AddPart(r, "Seat", {K::Box, {0, 0.3f, 0.05f}, {2.0f, 0.4f, 0.9f}, p.color});
  AddPart(r, "Back", {K::Box, {0, 0.75f, -0.35f}, {2.0f, 0.7f, 0.25f}, p.color});
  for (int side : {-1, 1})
    AddPart(r, "Arm", {K::Box, {side * 1.0f, 0.5f, 0}, {0.25f, 0.6f, 0.95f}, Darker(p.color, 0.85f)});
  // Each cushion spans 0.025 to 0.875 from the middle, leaving a narrow gap between the two and
  // ending exactly where the arm begins. Widening either part makes them overlap.
  for (int side : {-1, 1})
    AddPart(r, "Cushion",
            {K::Box, {side * 0.45f, 0.53f, 0.1f}, {0.85f, 0.12f, 0.7f}, Lighter(p.color, 0.2f)});
}

void Table(GameObject& r, const ModelParams& p) {
  AddPart(r, "Top", {K::Box, {0, 0.8f, 0}, {1.6f, 0.1f, 1.0f}, p.color});
  // The legs reach y 0.76 and the table top begins at 0.75, so they join with a small overlap.
  for (int x : {-1, 1})
    for (int z : {-1, 1})
      AddPart(r, "Leg", {K::Box, {x * 0.7f, 0.38f, z * 0.4f}, {0.1f, 0.76f, 0.1f}, Darker(p.color, 0.8f)});
}

void TvSet(GameObject& r, const ModelParams& p) {
  AddPart(r, "Case", {K::Box, {0, 0.45f, 0}, {1.0f, 0.8f, 0.6f}, p.color});
  // Shifted left so the right edge is at x 0.27, which leaves room for the knob between 0.34 and
  // 0.42.
  AddPart(r, "Screen", {K::Box, {-0.08f, 0.45f, 0.3f}, {0.7f, 0.55f, 0.02f}, palette::Cyan});
  AddPart(r, "Knob", {K::Cylinder, {0.38f, 0.5f, 0.31f}, {0.08f, 0.03f, 0.08f}, palette::Sun, {90, 0, 0}});
  // The sign of the turn follows the side, so both rods lean outwards. Their lower ends come in to
  // about x 0.04 and y 0.82, inside the case, whose top is at 0.85.
  for (int side : {-1, 1})
    AddPart(
        r, "Antenna",
        {K::Cylinder, {side * 0.15f, 1.05f, 0}, {0.03f, 0.5f, 0.03f}, palette::Ink, {0, 0, side * -25.0f}});
}

void Trampoline(GameObject& r, const ModelParams& p) {
  AddPart(r, "Frame", {K::Cylinder, {0, 0.5f, 0}, {2.4f, 0.12f, 2.4f}, p.accent});
  // The mat's top is at 0.58 and the frame's at 0.56, so the wider frame shows only as a rim
  // around it.
  AddPart(r, "Mat", {K::Cylinder, {0, 0.52f, 0}, {2.1f, 0.12f, 2.1f}, p.color});
  for (int i = 0; i < 4; ++i) {
    // The angles are 45, 135, 225 and 315 degrees, converted to radians for sin and cos. The first
    // leg therefore stands at about x 0.74, z 0.74, under the frame.
    float a = (45 + i * 90) * Mathf::Deg2Rad;
    AddPart(r, "Leg",
            {K::Cylinder,
             {std::sin(a) * 1.05f, 0.25f, std::cos(a) * 1.05f},
             {0.08f, 0.5f, 0.08f},
             palette::Steel});
  }
}

void BrickWall(GameObject& r, const ModelParams& p) {
  AddPart(r, "Wall", {K::Box, {0, 1.0f, 0}, {4.0f, 2.0f, 0.5f}, p.color});
  // The capping overlaps the wall's top by 0.01 and overhangs by 0.05 on each side and end.
  AddPart(r, "Cap", {K::Box, {0, 2.05f, 0}, {4.1f, 0.12f, 0.6f}, palette::Stone});
}

void BridgePiece(GameObject& r, const ModelParams& p) {
  // Deck and rails both run the full 6 units, so unscaled pieces placed 6 apart along z join
  // without a break.
  AddPart(r, "Deck", {K::Box, {0, 0.5f, 0}, {3.0f, 0.2f, 6.0f}, p.color});
  for (int side : {-1, 1})
    AddPart(r, "Rail", {K::Box, {side * 1.45f, 1.0f, 0}, {0.1f, 0.8f, 6.0f}, p.accent});
  // Piers fill the 0.4 between the ground and the underside of the deck, so the deck height and
  // the pier height must change together.
  for (int z : {-1, 1}) AddPart(r, "Pier", {K::Box, {0, 0.2f, z * 2.5f}, {2.8f, 0.4f, 0.4f}, palette::Stone});
}

void Garage(GameObject& r, const ModelParams& p) {
  AddPart(r, "Back", {K::Box, {0, 1.5f, -3.0f}, {5.0f, 3.0f, 0.3f}, p.color});
  for (int side : {-1, 1}) AddPart(r, "Side", {K::Box, {side * 2.5f, 1.5f, 0}, {0.3f, 3.0f, 6.0f}, p.color});
  AddPart(r, "Roof", {K::Box, {0, 3.1f, 0}, {5.4f, 0.25f, 6.4f}, p.accent});
  // The door covers only y 2.2 to 3.0, like a raised shutter; below it the front is open, which
  // lets things pass in and out.
  AddPart(r, "Door", {K::Box, {0, 2.6f, 3.0f}, {4.6f, 0.8f, 0.1f}, palette::Steel});
}

void CampTent(GameObject& r, const ModelParams& p) {
  // The ramp's high side is turned from +z to +x here and to -x in the next part, so the two meet
  // in a ridge at x 0. After the turn its 2.4 width becomes the tent's length, from z -1.2 to 1.2.
  AddPart(r, "Left", {K::Ramp, {-0.75f, 0.75f, 0}, {2.4f, 1.5f, 1.5f}, p.color, {0, 90, 0}});
  AddPart(r, "Right", {K::Ramp, {0.75f, 0.75f, 0}, {2.4f, 1.5f, 1.5f}, p.color, {0, -90, 0}});
  // Flattening a cone to 0.02 gives a triangle for the opening, placed just in front of the tent's
  // end at z 1.2.
  AddPart(r, "Door", {K::Cone, {0, 0.5f, 1.21f}, {0.8f, 1.0f, 0.02f}, palette::Ink});
}

void GiantEgg(GameObject& r, const ModelParams& p) {
  AddPart(r, "Egg", {K::Sphere, {0, 1.2f, 0}, {1.8f, 2.4f, 1.8f}, p.color});
  // Each spot turns 2.1 radians further, about 120 degrees, and rises by 0.5, so the three spiral
  // around the egg. At 0.8 from the axis their centres stay near the shell, and the outer part
  // bulges out.
  for (int i = 0; i < 3; ++i)
    AddPart(r, "Spot",
            {K::Sphere,
             {std::sin(i * 2.1f) * 0.8f, 0.8f + i * 0.5f, std::cos(i * 2.1f) * 0.8f},
             {0.4f, 0.4f, 0.4f},
             p.accent});
}

void RubberDuck(GameObject& r, const ModelParams& p) {
  AddPart(r, "Body", {K::Sphere, {0, 0.5f, 0}, {1.2f, 0.9f, 1.5f}, p.color});
  AddPart(r, "Head", {K::Sphere, {0, 1.15f, 0.35f}, {0.75f, 0.75f, 0.75f}, p.color});
  AddPart(r, "Beak", {K::Sphere, {0, 1.1f, 0.75f}, {0.4f, 0.14f, 0.35f}, palette::Orange});
  for (int side : {-1, 1})
    AddPart(r, "Eye", {K::Sphere, {side * 0.18f, 1.3f, 0.65f}, {0.12f, 0.14f, 0.06f}, palette::Ink});
  // The turn about x tips the cone's point backwards and up, away from the head.
  AddPart(r, "Tail", {K::Cone, {0, 0.75f, -0.75f}, {0.4f, 0.5f, 0.3f}, p.color, {-50, 0, 0}});
}

void Banana(GameObject& r, const ModelParams& p) {
  // Four overlapping capsules approximate the curve: the centres move from x -0.15 to 0.15 while
  // the tilt goes from -10 to 14 degrees in steps of 8. The 0.55 length over a 0.4 rise hides the
  // joints.
  for (int i = 0; i < 4; ++i)
    AddPart(r, "Segment",
            {K::Capsule,
             {0.1f * i - 0.15f, 0.4f + i * 0.4f, 0},
             {0.4f, 0.55f, 0.4f},
             p.color,
             {0, 0, -10.0f + i * 8.0f}});
  AddPart(r, "Stem", {K::Cylinder, {0.2f, 2.0f, 0}, {0.1f, 0.2f, 0.1f}, palette::Bark});
  for (int side : {-1, 1})
    AddPart(r, "Eye", {K::Sphere, {side * 0.1f, 1.3f, 0.18f}, {0.1f, 0.14f, 0.06f}, palette::Ink});
  AddPart(r, "Smile", {K::Box, {0.05f, 1.05f, 0.2f}, {0.2f, 0.05f, 0.04f}, palette::Ink});
}

// The gold is not set here; it has to come from the caller's colour.
void GoldenToilet(GameObject& r, const ModelParams& p) {
  AddPart(r, "Base", {K::Cylinder, {0, 0.2f, 0.1f}, {0.45f, 0.4f, 0.55f}, p.color});
  AddPart(r, "Bowl", {K::Cylinder, {0, 0.48f, 0.15f}, {0.7f, 0.16f, 0.8f}, p.color});
  AddPart(r, "Tank", {K::Box, {0, 0.8f, -0.3f}, {0.7f, 0.6f, 0.3f}, p.color});
  AddPart(r, "Lid", {K::Box, {0, 0.9f, -0.1f}, {0.65f, 0.05f, 0.1f}, Lighter(p.color, 0.3f), {-80, 0, 0}});
}

void CatStatue(GameObject& r, const ModelParams& p) {
  AddPart(r, "Plinth", {K::Box, {0, 0.3f, 0}, {1.4f, 0.6f, 1.4f}, palette::Stone});
  GameObject* cat = AddPivot(r, "Cat", {0, 0.6f, 0});
  // The scale goes on the pivot, so the cat's parts and their offsets grow together and its feet
  // stay on the plinth's top at 0.6.
  cat->transform()->SetLocalScale(Vector3::one() * 1.6f);
  // The style is spelled out because p.style is normally "catstatue" here, which would give the
  // larger dog shape. The result is 0.8 * 1.6 = 1.28 times the plain dog's size.
  Dog(*cat, {"cat", p.color, p.accent, 1});
}

void Cake(GameObject& r, const ModelParams& p) {
  AddPart(r, "Tier", {K::Cylinder, {0, 0.25f, 0}, {1.0f, 0.5f, 1.0f}, p.color});
  // Starts at y 0.5, exactly on top of the lower tier, so the two heights have to be changed
  // together.
  AddPart(r, "Tier", {K::Cylinder, {0, 0.65f, 0}, {0.7f, 0.3f, 0.7f}, Lighter(p.color, 0.3f)});
  AddPart(r, "Cherry", {K::Sphere, {0, 0.9f, 0}, {0.18f, 0.18f, 0.18f}, palette::Tomato});
}

void CornCob(GameObject& r, const ModelParams& p) {
  AddPart(r, "Cob", {K::Capsule, {0, 0.2f, 0}, {0.35f, 1.0f, 0.35f}, p.color, {90, 0, 0}});
  // The sign of the yaw follows the side, so the two leaves spread apart towards +z and close up
  // at the stalk end.
  for (int side : {-1, 1})
    AddPart(r, "Husk",
            {K::Box, {side * 0.15f, 0.22f, -0.3f}, {0.1f, 0.05f, 0.6f}, palette::Leaf, {0, side * 15.0f, 0}});
}

// As with Dog, the style in the params decides: "cow" gives the large animal and a different style
// gives the pig.
void Farm(GameObject& r, const ModelParams& p) {
  bool cow = p.style == "cow";
  float s = cow ? 1.3f : 0.9f;
  AddPart(r, "Body", {K::Capsule, {0, 0.65f * s, 0}, {0.7f * s, 1.2f * s, 0.7f * s}, p.color, {90, 0, 0}});
  AddPart(r, "Head", {K::Sphere, {0, 0.8f * s, 0.65f * s}, {0.5f * s, 0.48f * s, 0.5f * s}, p.color});
  // After the quarter turn the cylinder's axis runs along z, so 0.08 is the snout's depth and 0.22
  // * s its height.
  AddPart(r, "Snout",
          {K::Cylinder,
           {0, 0.72f * s, 0.9f * s},
           {0.28f * s, 0.08f, 0.22f * s},
           cow ? palette::Cream : Lighter(p.color, 0.3f),
           {90, 0, 0}});
  // The only part that uses the accent colour, so a pig ignores it. The patch sits at x 0.3 and
  // shows on one flank only.
  if (cow) AddPart(r, "Spot", {K::Sphere, {0.3f, 0.85f * s, 0}, {0.2f, 0.5f, 0.6f}, p.accent});
  for (int side : {-1, 1}) {
    AddPart(r, "Ear",
            {K::Sphere, {side * 0.22f * s, 1.0f * s, 0.6f * s}, {0.16f, 0.1f, 0.1f}, Darker(p.color, 0.9f)});
    for (float z : {0.35f, -0.35f})
      AddPart(r, "Leg",
              {K::Cylinder,
               {side * 0.2f * s, 0.2f * s, z * s},
               {0.16f * s, 0.4f * s, 0.16f * s},
               Darker(p.color, 0.9f)});
  }
}

// The table is created on the first call, so it is ready even if another file asks for it during
// start-up. Some builders appear under several keys: "smallhouse" and "house" are the same model,
// while "dog" and "cat" share a builder that tells them apart by style.
const std::map<std::string, PropFn>& Props() {
  static const std::map<std::string, PropFn> props = {{"barrel", Barrel},
                                                      {"gastank", GasTank},
                                                      {"mine", Mine},
                                                      {"crate", Crate},
                                                      {"lootbox", LootBox},
                                                      {"flag", Flag},
                                                      {"flagpoint", FlagPoint},
                                                      {"billboard", Billboard},
                                                      {"damagezone", DamageZone},
                                                      {"ammo", Ammo},
                                                      {"heart", Heart},
                                                      {"grenade", Grenade},
                                                      {"smoke", Grenade},
                                                      {"molotov", Molotov},
                                                      {"lootgun", LootGun},
                                                      {"tree", Tree},
                                                      {"pine", Pine},
                                                      {"rock", Rock},
                                                      {"bench", Bench},
                                                      {"cone", Cone},
                                                      {"lamp", Lamp},
                                                      {"house", House},
                                                      {"tower", Tower},
                                                      {"dog", Dog},
                                                      {"cat", Dog},
                                                      {"chicken", Chicken},
                                                      {"meme", Meme},
                                                      {"burger", Food},
                                                      {"pizza", Food},
                                                      {"watermelon", Food},
                                                      {"donut", Food},
                                                      {"woodencrate", Crate},
                                                      {"trafficcone", Cone},
                                                      {"tirestack", TireStack},
                                                      {"beachball", BeachBall},
                                                      {"woodenramp", WoodenRamp},
                                                      {"fencesegment", FenceSegment},
                                                      {"sofa", Sofa},
                                                      {"table", Table},
                                                      {"tvset", TvSet},
                                                      {"trampoline", Trampoline},
                                                      {"smallhouse", House},
                                                      {"watchtower", Tower},
                                                      {"brickwall", BrickWall},
                                                      {"bridgepiece", BridgePiece},
                                                      {"garage", Garage},
                                                      {"camptent", CampTent},
                                                      {"giantegg", GiantEgg},
                                                      {"rubberduck", RubberDuck},
                                                      {"dancingbanana", Banana},
                                                      {"goldentoilet", GoldenToilet},
                                                      {"catstatue", CatStatue},
                                                      {"cake", Cake},
                                                      {"corncob", CornCob},
                                                      {"pig", Farm},
                                                      {"cow", Farm}};
  return props;
}

}  // namespace

// Copies the keys once and returns the same list from then on. The order is alphabetical, since it
// follows the map, and not the order in which the table is written.
const std::vector<std::string>& PropStyles() {
  static const std::vector<std::string> styles = [] {
    std::vector<std::string> out;
    for (const auto& [name, fn] : Props()) out.push_back(name);
    return out;
  }();
  return styles;
}

// The match is exact and case-sensitive. BuildProp itself reports nothing for an unknown name, so
// a caller that must tell one from a real crate asks here first.
bool IsPropStyle(const std::string& style) { return Props().count(style) > 0; }

// Adds one child named "Model" and puts the whole prop under it, leaving the root's own transform
// alone. Calling it twice on the same root adds a second model beside the first.
void BuildProp(GameObject& root, const std::string& style, const ModelParams& params) {
  GameObject* model = AddPivot(root, "Model", {0, 0, 0});
  model->transform()->SetLocalScale(Vector3::one() * params.size);
  ModelParams p = params;
  // Without this reset a size of 2 would count twice in Billboard: a width of 12 under a doubled
  // pivot, so 24 instead of 12.
  p.size = 1.0f;  // the pivot carries the scale
  // Builders shared by several keys read the style to know which one was meant; a style the caller
  // has set is kept.
  if (p.style.empty()) p.style = style;
  // The iterator is followed only when the key was found; otherwise Crate is wrapped and called
  // with the same arguments.
  auto it = Props().find(style);
  (it == Props().end() ? PropFn(Crate) : it->second)(*model, p);
}

}  // namespace bf::content
