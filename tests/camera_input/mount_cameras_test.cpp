// Getting into a helicopter, a plane or onto a horse in a headless match: each hands the view to
// its camera (riding on the helicopter's pivot, chasing the plane and the horse without ever
// rolling), the stick and engine buttons or the horse's buttons to its controls, and shows the
// minimap over it; getting out brings the on-foot view back and puts the minimap away. The
// mouse orbit turns round its target, keeps its pitch in bounds and comes to this side of a
// wall.
#include "camera_input/heli_camera.h"
#include "camera_input/horse_camera.h"
#include "camera_input/match_controls.h"
#include "camera_input/mini_map_camera.h"
#include "camera_input/mouse_orbit2.h"
#include "camera_input_fixture.h"
#include "platform/net/network_view.h"
#include "platform/physics/physics.h"
#include "vehicles/heli_input_controller.h"
#include "vehicles/helicopter_controller.h"
#include "vehicles/horse_controller.h"
#include "vehicles/plane_controller.h"
#include "vehicles/plane_input_controller.h"
#include "vehicles/vehicle_templates.h"

namespace bf::test {
namespace {

constexpr int FINGER = 4;

class MountCamerasTest : public CameraInputTest {
 protected:
  Vehicle* Enter(const char* templateName, Vector3 at, int viewId) {
    RegisterVehicleTemplates();
    auto* v = ObjectTemplates::Instantiate(templateName, at, Quaternion::identity())->GetComponent<Vehicle>();
    player->networkView()->SetSceneViewID(500);
    v->networkView()->SetSceneViewID(viewId);
    Frames(30);
    player->myCar = v;
    CarOrPlayerSwitcher::instance()->EnterCar();
    Frames(5);
    return v;
  }
  void Leave() {
    CarOrPlayerSwitcher::instance()->GetOutFromCar();
    Frames(3);
  }
  bool MinimapShown() {
    MiniMapCamera* mini = MiniMapCamera::Find();
    return mini && mini->gameObject()->activeInHierarchy();
  }
};

TEST_F(MountCamerasTest, HelicopterRidesItsPivotWithTheStickAndEngineButtonsAndTheMinimap) {
  StartMatch();
  auto* heli = static_cast<HelicopterController*>(Enter("HeliScout", {4, 0.2f, 0}, 501));
  ASSERT_TRUE(player->isInCar);
  auto* heliCam = cam->GetComponent<HeliCamera>();
  ASSERT_NE(heliCam, nullptr);
  EXPECT_TRUE(heliCam->enabled());
  EXPECT_FALSE(fps->enabled());
  EXPECT_LT((cam->transform()->position() - heli->CamTarget()->position()).magnitude(), 1e-3f);
  Vector3 seen = heli->transform()->InverseTransformPoint(cam->transform()->position());
  EXPECT_LT(seen.z, -5.0f);
  EXPECT_GT(seen.y, 3.0f);
  EXPECT_TRUE(Named(MatchControls::FLIGHT_CONTROLS)->activeSelf());
  EXPECT_TRUE(Named(MatchControls::JOYSTICK)->activeSelf());  // the stick flies it
  EXPECT_FALSE(Named(MatchControls::CAR_CONTROLS)->activeSelf());
  EXPECT_TRUE(MinimapShown());

  // The engine-up button climbs; the camera goes up with it.
  Canvas::ForceUpdateCanvases();
  Down(FINGER, CenterOf(MatchControls::ENGINE_UP));
  Frames(2);
  EXPECT_EQ(heli->liftForce, 1.0f);
  float before = cam->transform()->position().y;
  Frames(60);
  Up(FINGER);
  Frames(1);
  EXPECT_EQ(heli->liftForce, 0.0f);
  EXPECT_GT(cam->transform()->position().y, before + 2);
  EXPECT_LT((cam->transform()->position() - heli->CamTarget()->position()).magnitude(), 1e-3f);

  Leave();
  EXPECT_FALSE(player->isInCar);
  EXPECT_FALSE(heliCam->enabled());
  EXPECT_TRUE(fps->enabled());
  EXPECT_FALSE(Named(MatchControls::FLIGHT_CONTROLS)->activeSelf());
  EXPECT_FALSE(MinimapShown());
}

TEST_F(MountCamerasTest, PlaneEngineUpOpensTheThrottleAndTheChaseViewNeverRolls) {
  StartMatch();
  auto* plane = static_cast<PlaneController*>(Enter("PlaneProp", {5, 0.1f, 0}, 502));
  ASSERT_TRUE(player->isInCar);
  auto* chase = cam->GetComponent<HorseCamera>();
  ASSERT_NE(chase, nullptr);
  EXPECT_TRUE(chase->enabled());
  Canvas::ForceUpdateCanvases();
  Down(FINGER, CenterOf(MatchControls::ENGINE_UP));
  Frames(2);
  EXPECT_EQ(plane->liftForce, -1.0f);  // a plane's engine-up is -1
  Frames(60);
  Up(FINGER);
  EXPECT_GT(plane->throttle(), 0.5f);
  // Banked hard and high above the view: it never rolls and tilts to keep the plane in sight.
  plane->transform()->SetRotation(Quaternion::Euler(10, 30, 70));
  plane->transform()->SetPosition(plane->transform()->position() + Vector3{0, 12, 0});
  Frames(2);
  Vector3 e = cam->transform()->eulerAngles();
  EXPECT_NEAR(Mathf::DeltaAngle(0, e.z), 0.0f, 1e-3f);
  Vector3 seen = cam->WorldToViewportPoint(plane->transform()->position());
  EXPECT_GT(seen.z, 0.0f);
  EXPECT_GT(seen.y, 0.2f);
  EXPECT_LT(seen.y, 0.8f);
  Leave();
  EXPECT_FALSE(chase->enabled());
}

TEST_F(MountCamerasTest, HorseCameraFollowsBehindAtItsPitchAndTheHorseButtonsRide) {
  StartMatch();
  auto* horse = static_cast<HorseController*>(Enter("BrownHorse", {3, 0, 0}, 503));
  ASSERT_TRUE(player->isInCar);
  auto* horseCam = cam->GetComponent<HorseCamera>();
  EXPECT_TRUE(horseCam->enabled());
  EXPECT_TRUE(Named(MatchControls::HORSE_CONTROLS)->activeSelf());
  EXPECT_FALSE(Named(MatchControls::JOYSTICK)->activeSelf());
  Canvas::ForceUpdateCanvases();
  Down(FINGER, CenterOf(MatchControls::HORSE_FORWARD));
  Vector3 start = horse->transform()->position();
  Frames(60);
  Up(FINGER);
  EXPECT_GT((horse->transform()->position() - start).magnitude(), horse->maxSpeed * 0.8f);
  Frames(30);
  Vector3 seen = horse->transform()->InverseTransformPoint(cam->transform()->position());
  EXPECT_LT(seen.z, -3.0f);  // behind
  EXPECT_GT(seen.y, 1.5f);   // and above
  Vector3 e = cam->transform()->eulerAngles();
  EXPECT_NEAR(Mathf::DeltaAngle(0, e.z), 0.0f, 1e-3f);
  EXPECT_NEAR(Mathf::DeltaAngle(0, e.x), horse->camFollowSettings.angle, 1e-3f);
  Leave();
  EXPECT_TRUE(fps->enabled());
  EXPECT_FALSE(Named(MatchControls::HORSE_CONTROLS)->activeSelf());
}

TEST_F(MountCamerasTest, MouseOrbitTurnsRoundItsTargetWithinItsPitchAndStopsAtAWall) {
  GameObject* target = GameObject::Create("Target");
  GameObject* viewer = GameObject::Create("Viewer");
  auto* orbit = viewer->AddComponent<MouseOrbit2>();
  orbit->SetTarget(target->transform());
  struct Case {
    const char* name;
    float mouseX, mouseY, wheel;
    float yaw, pitch, distance;
  };
  const Case cases[] = {
      {"a little to the right", 0.1f, 0, 0, 1.2f, 0, 5},
      {"far down: pitch stops at the lower limit", 0, 100, 0, 1.2f, -20, 5},
      {"far up: at the upper limit", 0, -100, 0, 1.2f, 80, 5},
      {"the wheel pulls it in", 0, 0, 0.5f, 1.2f, 80, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orbit->Orbit(c.mouseX, c.mouseY, c.wheel);
    EXPECT_NEAR(orbit->x, c.yaw, 1e-3f);
    EXPECT_NEAR(orbit->y, c.pitch, 1e-3f);
    EXPECT_NEAR(orbit->distance, c.distance, 1e-3f);
    EXPECT_NEAR((viewer->transform()->position() - target->transform()->position()).magnitude(), c.distance,
                1e-3f);
  }
  // A wall between them: the camera comes to this side of it and stays there.
  orbit->y = 0;
  orbit->distance = 10;
  orbit->Orbit(0, 0, 0);
  Vector3 behind = viewer->transform()->position();
  Box("Wall", behind * 0.5f, {20, 20, 0.5f})->transform()->SetRotation(viewer->transform()->rotation());
  Physics::SyncTransforms();
  orbit->Orbit(0, 0, 0);
  EXPECT_LT(orbit->distance, 5.0f);
  EXPECT_GT(orbit->distance, 4.0f);
}

}  // namespace
}  // namespace bf::test
