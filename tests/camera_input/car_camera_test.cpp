// Getting into a car in a headless match: the car camera takes the view from behind and above,
// the pedals and the get-out button take the place of the on-foot controls, a pressed pedal
// drives the car; getting out brings the first-person view and the on-foot controls back.
#include "camera_input/car_camera.h"
#include "camera_input/match_controls.h"
#include "camera_input_fixture.h"
#include "platform/net/network_view.h"
#include "vehicles/car_controller.h"
#include "vehicles/car_input_controller.h"
#include "vehicles/vehicle_templates.h"

namespace bf::test {
namespace {

using CarCameraTest = CameraInputTest;

constexpr int FINGER = 4;

TEST_F(CarCameraTest, GettingInHandsTheViewToTheCarCameraAndTheControlsToThePedals) {
  RegisterVehicleTemplates();
  StartMatch();
  GameObject::Create("CarInputController")->AddComponent<CarInputController>();
  auto* car = ObjectTemplates::Instantiate("CarJeep", {3, 0.3f, 0}, Quaternion::identity())
                  ->GetComponent<CarController>();
  // Offline objects of the room: views with ids, as a map's would have.
  player->networkView()->SetSceneViewID(500);
  car->networkView()->SetSceneViewID(501);
  Frames(30);
  CarOrPlayerSwitcher* switcher = CarOrPlayerSwitcher::instance();
  player->myCar = car;
  switcher->EnterCar();
  Frames(5);
  ASSERT_TRUE(player->isInCar);
  auto* carCam = cam->GetComponent<CarCamera>();
  ASSERT_NE(carCam, nullptr);
  EXPECT_TRUE(carCam->enabled());
  EXPECT_FALSE(fps->enabled());
  EXPECT_TRUE(switcher->IsActiveCamera(carCam));
  Vector3 seen = car->transform()->InverseTransformPoint(cam->transform()->position());
  EXPECT_LT(seen.z, -5.0f);  // behind
  EXPECT_GT(seen.y, 2.0f);   // and above
  EXPECT_TRUE(Named(MatchControls::CAR_CONTROLS)->activeSelf());
  EXPECT_TRUE(Named(MatchControls::LEAVE_CAR)->activeSelf());
  EXPECT_FALSE(Named(MatchControls::JUMP)->activeSelf());

  Canvas::ForceUpdateCanvases();
  Down(FINGER, CenterOf(MatchControls::CAR_GAS));
  Frames(2);
  EXPECT_EQ(car->accel, 1.0f);
  Up(FINGER);
  Frames(1);
  EXPECT_EQ(car->accel, 0.0f);

  // Faster means further back: half the distance again at 100 units/s.
  EXPECT_FLOAT_EQ(carCam->DistanceAt(100), 1.5f * carCam->camParams.diastance);
  // The back view swings round a tenth of the way each reference step.
  carCam->EnterBackViewMode();
  carCam->Follow(CarCamera::REFERENCE_STEP);
  EXPECT_NEAR(std::acos(Vector3::Dot(carCam->lookDir.normalized(), Vector3::forward())) * Mathf::Rad2Deg,
              18.0f, 0.5f);
  for (int i = 0; i < 200; ++i) carCam->Follow(CarCamera::REFERENCE_STEP);
  EXPECT_NEAR(carCam->lookDir.z, -1.0f, 1e-3f);
  carCam->OutFromBackViewMode();

  switcher->GetOutFromCar();
  Frames(3);
  EXPECT_FALSE(player->isInCar);
  EXPECT_TRUE(fps->enabled());
  EXPECT_FALSE(carCam->enabled());
  EXPECT_FALSE(Named(MatchControls::CAR_CONTROLS)->activeSelf());
  EXPECT_TRUE(Named(MatchControls::JUMP)->activeSelf());
  // Out upright, over the car's origin.
  EXPECT_NEAR(player->transform()->up().y, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace bf::test
