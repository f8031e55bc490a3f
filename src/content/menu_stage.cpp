/*
 * Builds the menu backdrop from primitive parts: a room, a stage at its centre, then the pivots
 * and camera point. Everything hangs under one root, which is returned to the caller. The
 * positions are tied to each other by plain numbers, so a change in the stage's height has to be
 * carried over to the pivots.
 */
#include "content/menu_stage.h"

#include "content/model_kit.h"
#include "content/palette.h"
#include "content/prop_model.h"

namespace bf::content {

namespace {
using K = ShapeKind;
namespace mp = menu_parts;

void BuildRoom(GameObject& root) {
  AddPart(root, "Floor", {K::Box, {0, -0.25f, 0}, {40, 0.5f, 40}, Lighter(palette::Sky, 0.55f)});
  AddPart(root, "BackWall", {K::Box, {0, 8, 12}, {40, 16, 0.5f}, Lighter(palette::Grape, 0.55f)});
  AddPart(root, "Stripe", {K::Box, {0, 1.2f, 11.7f}, {40, 0.6f, 0.1f}, palette::Sun});
  // Mirrors the wall and the plant by using the side as the sign of x.
  for (int side : {-1, 1}) {
    AddPart(root, "SideWall", {K::Box, {side * 16.0f, 8, 0}, {0.5f, 16, 40}, Lighter(palette::Sky, 0.3f)});
    GameObject* plant = AddPivot(root, "Plant", {side * 5.5f, 0, 6});
    BuildProp(*plant, "tree", {"tree", palette::Leaf, palette::Bark, 0.6f});
  }
  // Balloon 4 gets x = 3, the lower height 6.5 and the Sun colour, since 4 % 2 is 0 and 4 % 3 is
  // 1.
  for (int i = 0; i < 7; ++i) {
    float x = -9.0f + i * 3.0f;
    AddPart(root, "Balloon",
            {K::Sphere,
             {x, 6.5f + (i % 2) * 0.8f, 11.2f},
             {1.0f, 1.2f, 1.0f},
             i % 3 == 0 ? palette::Tomato : (i % 3 == 1 ? palette::Sun : palette::Sky)});
  }
}

// Stage, rim and pedestal are centred at half their height, so they rest on the floor's top at y =
// 0. The spot sits at 0.41, just above the stage's 0.4, to stay visible.
void BuildStage(GameObject& root) {
  AddPart(root, "Stage", {K::Cylinder, {0, 0.2f, 0}, {5.0f, 0.4f, 5.0f}, palette::Cream});
  AddPart(root, "StageRim", {K::Cylinder, {0, 0.1f, 0}, {5.4f, 0.2f, 5.4f}, palette::Orange});
  AddPart(root, "Spot", {K::Cylinder, {0, 0.41f, 0}, {3.4f, 0.02f, 3.4f}, palette::Snow});
  AddPart(root, "Pedestal", {K::Cylinder, {3.6f, 0.45f, 1.6f}, {1.6f, 0.9f, 1.6f}, palette::Grape});
}

}  // namespace

GameObject* BuildMenuStage() {
  GameObject* root = GameObject::Create(mp::ROOT);
  BuildRoom(*root);
  BuildStage(*root);
  // Stands on the stage's top at 0.4, turned by 180 degrees to face the camera on the negative z
  // side.
  AddPivot(*root, mp::PLAYER_PIVOT, {0, 0.4f, 0}, {0, 180, 0});
  AddPivot(*root, mp::ITEM_PIVOT, {0, 1.3f, 0}, {10, 240, 0});
  GameObject* cam = AddPivot(*root, mp::CAMERA_POINT, {0, 2.0f, -5.5f});
  cam->transform()->LookAt(Vector3(0, 1.0f, 0));
  return root;
}

}  // namespace bf::content
