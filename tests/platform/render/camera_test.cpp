/*
 * Checks how a camera maps between world and screen, against values worked out by hand, its own
 * inverse conversions and its matrices. The fixture gives each test a fresh device with a 1280 x
 * 720 screen and one tagged camera at (0, 2, -10) looking along +z. The point (0, 2, 0) is
 * therefore straight ahead at depth 10, and the expected pixels in the tests depend on that
 * set-up.
 */
#include <gtest/gtest.h>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"

namespace bf {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(1280, 720, false);
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    cam = go->AddComponent<Camera>();
    go->transform()->SetPosition({0, 2, -10});
  }
  Device device;
  // Declared after the device so that it ends first. SetUp runs once both exist, so its static
  // calls act on this device.
  Device::Scope scope{device};
  Camera* cam = nullptr;
};

TEST_F(CameraTest, MainIsTheTaggedCamera) {
  GameObject::Create("Other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  // With the tagged camera disabled, main() has to fall back to the untagged one instead of null.
  cam->SetEnabled(false);
  EXPECT_NE(Camera::main(), cam);
  EXPECT_NE(Camera::main(), nullptr);
}

TEST_F(CameraTest, WorldPointsLandOnTheScreenWithTheirDepth) {
  Vector3 center = cam->WorldToScreenPoint({0, 2, 0});
  EXPECT_NEAR(center.x, 640, 1e-3);
  EXPECT_NEAR(center.y, 360, 1e-3);
  EXPECT_NEAR(center.z, 10, 1e-4);
  // Up and right in the world are up and right on the screen (origin bottom-left).
  Vector3 upRight = cam->WorldToScreenPoint({1, 3, 0});
  EXPECT_GT(upRight.x, 640);
  EXPECT_GT(upRight.y, 360);
  // At a distance of 10 the top of a 60 degree view is tan(30) * 10 above the centre.
  Vector3 top = cam->WorldToScreenPoint({0, 2 + std::tan(30 * Mathf::Deg2Rad) * 10, 0});
  EXPECT_NEAR(top.y, 720, 1e-2);
  // This point is 10 behind the camera, hence the negative depth.
  EXPECT_LT(cam->WorldToScreenPoint({0, 2, -20}).z, 0);
}

TEST_F(CameraTest, ScreenRaysAndPointsRoundTrip) {
  cam->transform()->SetRotation(Quaternion::Euler(20, 35, 0));
  for (Vector3 s :
       {Vector3(640, 360, 5), Vector3(0, 0, 12), Vector3(1279, 719, 50), Vector3(100, 600, 0.5f)}) {
    Vector3 w = cam->ScreenToWorldPoint(s);
    Vector3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, s.x, 1e-2);
    EXPECT_NEAR(back.y, s.y, 1e-2);
    EXPECT_NEAR(back.z, s.z, 1e-3);
    Ray r = cam->ScreenPointToRay(s);
    EXPECT_NEAR(r.direction.magnitude(), 1.0f, 1e-5);
    // Off centre, a point 30 along the ray is less than 30 deep, so only x and y are compared.
    Vector3 along = cam->WorldToScreenPoint(r.GetPoint(30));
    EXPECT_NEAR(along.x, s.x, 1e-2);
    EXPECT_NEAR(along.y, s.y, 1e-2);
  }
  Ray center = cam->ScreenPointToRay({640, 360, 0});
  EXPECT_NEAR(Vector3::Angle(center.direction, cam->transform()->forward()), 0.0f, 0.05f);
}

TEST_F(CameraTest, ViewportAndFieldOfViewShapeTheProjection) {
  cam->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(cam->pixelRect(), Rect(640, 0, 640, 720));
  // The right half starts at 640 and is 640 wide, so its centre is 640 + 320 = 960.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 2, 0}).x, 960, 1e-3);
  cam->rect = {0, 0, 1, 1};
  float before = cam->WorldToScreenPoint({1, 2, 0}).x;
  cam->fieldOfView = 30;
  // Halving the angle magnifies the view: x moves from about 702 to about 774.
  EXPECT_GT(cam->WorldToScreenPoint({1, 2, 0}).x, before);
  // The drawing matrices agree with the conversions.
  Matrix4x4 vp = cam->projectionMatrix() * cam->viewMatrix();
  Vector3 ndc = vp.MultiplyPoint({1, 2.5f, 3});
  Vector3 s = cam->WorldToScreenPoint({1, 2.5f, 3});
  EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 1280, s.x, 1e-2);
  EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 720, s.y, 1e-2);
}

}  // namespace
}  // namespace bf
