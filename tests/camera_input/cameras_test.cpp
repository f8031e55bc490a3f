// The on-foot cameras in a headless match: the first-person view on the character, auto-shoot
// on the aim ray, the end and continuation of a match; the third-person view's aim point, wall
// pull-in, shoulder pull-in, pitch limits, and the settings the held weapon brings; how much of
// our own body each view draws.
#include "camera_input/aim_marker.h"
#include "camera_input/camera_input_seams.h"
#include "camera_input/player_link.h"
#include "camera_input_fixture.h"
#include "content/character_model.h"
#include "content/model_kit.h"
#include "platform/render/mesh_renderer.h"

namespace bf::test {
namespace {

using CamerasTest = CameraInputTest;

constexpr int FINGER = 3;
// Screen pixels on the fixture's 1280x720 screen. A drag begun at STICK_AT walks the character,
// one begun at LOOK_AT turns the view.
const Vector2 STICK_AT{300, 260};
const Vector2 LOOK_AT{760, 330};

// Gives false both for an unlit marker and when the game window is not an AimMarker, so only a
// true result also shows that the marker is there.
bool Highlighted() {
  auto* marker = dynamic_cast<AimMarker*>(CameraInputSeams::Current().gameWindow);
  return marker && marker->highlighted;
}

TEST_F(CamerasTest, FirstPersonViewRidesOnTheCharacterAsItWalks) {
  StartMatch();
  EXPECT_TRUE(fps->enabled());
  EXPECT_FALSE(tps->enabled());
  EXPECT_EQ(gc->cameraMode, CameraMode::FPS);
  EXPECT_TRUE(cam->transform()->IsChildOf(player->transform()));
  EXPECT_FLOAT_EQ(cam->fieldOfView, 65.0f);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, FPSCamera::NEAR_CLIP);

  // After every frame the eye is at the same place on the upper body it rides on: nothing
  // trails behind. The walk's pose lifts the whole body a little, and the eye with it.
  Transform* body = PlayerLink::TopBody(player);
  ASSERT_NE(body, nullptr);
  // The eye is kept in two local spaces: the upper body's, where it must not move at all, and the
  // character root's, where the walk's bob shows up.
  Vector3 eye = body->InverseTransformPoint(cam->transform()->position());
  Vector3 onCharacter = player->transform()->InverseTransformPoint(cam->transform()->position());
  float worst = 0, lift = 0;
  // Sampling at the end of the frame compares poses after everything has moved. The handler holds
  // references to locals, so it counts on frames being ticked only while this test body runs.
  device.frameEnded.Subscribe([&] {
    worst =
        std::max(worst, Vector3::Distance(body->InverseTransformPoint(cam->transform()->position()), eye));
    Vector3 now = player->transform()->InverseTransformPoint(cam->transform()->position());
    lift = std::max(lift, Vector3::Distance(now, onCharacter));
  });
  Vector3 start = player->transform()->position();
  Down(FINGER, STICK_AT);
  Move(FINGER, STICK_AT + Vector2{0, 60});
  // With the tick inside Move this is 31 frames, a little over half a second, in which the
  // character must cover more than 2 units.
  Frames(30);
  Up(FINGER);
  EXPECT_GT(Vector3::Distance(player->transform()->position(), start), 2.0f) << "the character walked";
  EXPECT_LT(worst, 1e-4f);
  EXPECT_LT(lift, 0.06f) << "no more than the walk's bob";

  // The end of a match takes the view off the character; continuing puts it back.
  GameController::MatchFinidhed().Invoke();
  // No frame is ticked between the event and the checks, so the camera has to be detached and
  // re-attached inside the event handlers themselves.
  EXPECT_FALSE(fps->enabled());
  EXPECT_EQ(cam->transform()->parent(), nullptr);
  GameController::ContinueMatch().Invoke();
  EXPECT_TRUE(fps->enabled());
  EXPECT_TRUE(cam->transform()->IsChildOf(player->transform()));
}

TEST_F(CamerasTest, AutoshootFiresAfterTheAimDelayAndStopsWhenTheAimLeavesTheEnemy) {
  StartMatch();
  // Centred at x = -12 and 1 thick, so the face towards the player is at -12 + 0.5 = -11.5, the
  // value expected of the aim point at the end.
  Box("WallLeft", {-12, 2, 0}, {1, 4, 40});
  input->OnAutoshootToggle(true);
  SpawnOther({0, 0, 8}, TeamID::None);
  int frames = 0;
  // The cap of 30 frames lets the test fail on the checks below instead of looping forever when no
  // shot comes.
  while (shots->starts == 0 && frames < 30) {
    device.Tick();
    ++frames;
  }
  // 0.08 s of aim at 60 frames a second: the fifth frame on the enemy (plus its first frame).
  EXPECT_GE(frames, 4);
  EXPECT_LE(frames, 7);
  EXPECT_EQ(shots->starts, 1);
  EXPECT_TRUE(fps->hasTarget);
  EXPECT_TRUE(Highlighted());
  Frames(10);
  EXPECT_EQ(shots->starts, 1) << "already shooting: no second start";
  EXPECT_EQ(shots->stops, 0);

  // Turn left onto the wall (360 px = 90 degrees).
  Down(FINGER, LOOK_AT);
  Move(FINGER, LOOK_AT + Vector2{-360, 0});
  Up(FINGER);
  // The view needs some frames to turn after the drag, and the aim has to reach the wall before
  // the stop is counted.
  Frames(40);
  EXPECT_EQ(shots->stops, 1);
  EXPECT_FALSE(fps->hasTarget);
  EXPECT_FALSE(Highlighted());
  EXPECT_NEAR(weapons->bulletTargetPoint.x, -11.5f, 0.05f) << "the weapons aim at the wall";
}

TEST_F(CamerasTest, TeamMateUnderTheAimChangesNothing) {
  StartMatch();
  player->myTeam = TeamID::TeamA;
  input->OnAutoshootToggle(true);
  SpawnOther({0, 0, 8}, TeamID::TeamA);
  // Half a second, many times the 0.08 s aim delay, so a count of zero starts cannot come from too
  // short a wait.
  Frames(30);
  EXPECT_EQ(shots->starts, 0);
  EXPECT_FALSE(fps->hasTarget);
  EXPECT_FALSE(Highlighted());
  EXPECT_GT(weapons->bulletTargetPoint.z, 7.3f) << "the aim point is on the team mate";
  EXPECT_LT(weapons->bulletTargetPoint.z, 8.0f) << "the aim point is on the team mate";
}

TEST_F(CamerasTest, ThirdPersonFeedsTheCharacterAnAimPointTenUnitsAhead) {
  StartMatch({.startCamera = CameraMode::TPS});
  // Centred at 8.25 and 0.5 thick, so its front face is at z = 8.25 - 0.25 = 8.0, where the
  // weapons' aim point must land.
  Box("WallAhead", {0, 2, 8.25f}, {40, 4, 0.5f});
  Frames(30);
  EXPECT_TRUE(tps->enabled());
  EXPECT_FALSE(fps->enabled());
  EXPECT_EQ(gc->cameraMode, CameraMode::TPS);
  EXPECT_EQ(tps->currentSettings.mode, CamMode::TPSnear);
  Transform* c = cam->transform();
  // This point is measured from the camera, not from the character: ten units along the camera's
  // forward. The weapons' point below is a ray hit instead, so the two may differ.
  EXPECT_LT(Vector3::Distance(player->TargetAndLookPoint, c->position() + c->forward() * 10.0f), 1e-3f);
  EXPECT_NEAR(weapons->bulletTargetPoint.z, 8.0f, 0.05f)
      << "the weapons aim where the view's ray meets the wall";
}

TEST_F(CamerasTest, ThirdPersonPullsInQuicklyAgainstAWallBehindAndBacksOutSlowly) {
  StartMatch({.startCamera = CameraMode::TPS});
  Frames(60);
  float normal = tps->currentSettings.normalDistanceFromPivotToCamera;
  auto distance = [&] { return Vector3::Distance(cam->transform()->position(), tps->pivot->position()); };
  // The shares at the end are measured from this resting distance, so the test gives up here if
  // the camera has not settled on it.
  ASSERT_NEAR(distance(), normal, 0.05f);
  // A wall 0.8 behind the pivot, across the whole view.
  float pivotZ = tps->pivot->position().z;
  // The view looks along +z, so behind is -z. Taking off 0.8 and then half the 0.5 thickness puts
  // the wall's near face exactly 0.8 behind the pivot.
  GameObject* wall = Box("WallBehind", {0, 2, pivotZ - 0.8f - 0.25f}, {20, 6, 0.5f});
  // Six frames are 0.1 s, which catches the camera part of the way in. The next 30 let it come to
  // rest against the wall.
  Frames(6);
  float inAfter6 = distance();
  Frames(30);
  float pulled = distance();
  EXPECT_LT(pulled, 0.82f);
  device.world().Destroy(wall);
  Frames(7);  // the wall goes at the end of the first frame
  float outAfter6 = distance();
  Frames(120);
  EXPECT_NEAR(distance(), normal, 0.05f);
  // Over the same 0.1 s, pulling in covers far more of the way than backing out.
  float inShare = (normal - inAfter6) / (normal - pulled);
  // Both shares run from 0 to 1 over the same path, which makes the two directions comparable.
  // With a resting distance of 2.0, say, and 0.8 at the wall, being at 1.4 after the pull-in
  // frames gives an inShare of 0.6 / 1.2 = 0.5.
  float outShare = (outAfter6 - pulled) / (normal - pulled);
  EXPECT_GT(inShare, 0.45f);
  EXPECT_LT(outShare, 0.3f);
}

TEST_F(CamerasTest, WallToTheRightPullsThePivotInToEightyPercent) {
  StartMatch({.startCamera = CameraMode::TPS});
  Frames(10);
  // Centred at 0.95 and 0.5 wide, so its near face stands at x = 0.7, level with the full side
  // offset used in the check below.
  Box("WallRight", {0.7f + 0.25f, 2, 0}, {0.5f, 6, 20});
  Frames(3);
  Vector3 right = tps->pivot->right();
  // Projecting on the pivot's right axis drops height and depth and leaves the sideways offset
  // alone, expected at 0.8 * 0.7 = 0.56.
  float offset = Vector3::Dot(tps->pivot->position() - tps->pivotRelCenter, right);
  EXPECT_NEAR(offset, 0.8f * 0.7f, 0.01f);
}

TEST_F(CamerasTest, ThirdPersonPitchStopsAtTheLimitAndDraggingBackRespondsAtOnce) {
  StartMatch({.startCamera = CameraMode::TPS});
  Frames(10);
  // Euler angles wrap at 360, so DeltaAngle folds the pitch to a signed angle: 350 reads as -10,
  // and comparisons with the limit work.
  auto pitch = [&] { return Mathf::DeltaAngle(0, tps->pivot->localEulerAngles().x); };
  Down(FINGER, {LOOK_AT.x, 600});
  // Twelve steps of 50 px take the finger from y = 600 to 0, far more than the pitch range can
  // take up.
  for (int i = 1; i <= 12; ++i) Move(FINGER, {LOOK_AT.x, 600.0f - 50.0f * i});  // down: look down
  Frames(10);
  float limit = pitch();
  EXPECT_GE(limit, tps->currentSettings.maxTopAng);
  EXPECT_LE(limit, tps->currentSettings.maxTopAng + 2 * tps->startPivotAng + 0.01f);
  // The finger comes back 120 px in two steps. If the surplus of the long drag had been stored,
  // this would only use up part of it and the pitch would stay at the limit.
  Move(FINGER, {LOOK_AT.x, 60});
  Move(FINGER, {LOOK_AT.x, 120});
  Frames(3);
  EXPECT_LT(pitch(), limit - 5.0f) << "no wound-up drag to undo first";
  Up(FINGER);
}

TEST_F(CamerasTest, DrawnWeaponSettingsPutTheViewInNearModeAndTheToggleAlternates) {
  StartMatch({.startCamera = CameraMode::TPS});
  Frames(5);
  TPSCamSettings normal, nearView;
  normal.normalDistanceFromPivotToCamera = 3.0f;
  nearView.normalDistanceFromPivotToCamera = 1.2f;
  nearView.mode = CamMode::TPSnear;
  CarOrPlayerSwitcher* switcher = CarOrPlayerSwitcher::instance();
  switcher->RefreshTPSCamFollowSettings({normal, nearView});
  EXPECT_EQ(tps->currentSettings.mode, CamMode::TPSnear);
  EXPECT_FLOAT_EQ(tps->currentSettings.normalDistanceFromPivotToCamera, 1.2f);
  // The list was applied with the near entry in force, so the first toggle must give the normal
  // entry and the second the near one again.
  switcher->TottleCameras();
  EXPECT_EQ(tps->currentSettings.mode, CamMode::TPSnormal);
  switcher->TottleCameras();
  EXPECT_EQ(tps->currentSettings.mode, CamMode::TPSnear);
  // A list without a near entry leaves the view without settings: it stays where it is.
  switcher->RefreshTPSCamFollowSettings({normal});
  Vector3 before = cam->transform()->position();
  player->transform()->SetPosition({3, 0, 3});
  Frames(5);
  // Compared exactly, without a tolerance: with no settings the camera's position must not be
  // written at all, even though the player has moved.
  EXPECT_EQ(cam->transform()->position(), before);
}

TEST(CamSettings, WeaponEntriesReplaceTheDefaultsOfTheirModeWhenTheyOverride) {
  TPSCamSettings normal, nearView, weaponNear, weaponNormalNoOverride;
  nearView.mode = weaponNear.mode = CamMode::TPSnear;
  weaponNear.normalDistanceFromPivotToCamera = 0.9f;
  // A distance of 0 marks the entry as one that does not override, so its pivotHeight of 9 must
  // not reach the merged list.
  weaponNormalNoOverride.normalDistanceFromPivotToCamera = 0.0f;
  weaponNormalNoOverride.pivotHeight = 9.0f;
  TPSCamSettingsArray merged = MergeCamSettings({normal, nearView}, {weaponNormalNoOverride, weaponNear});
  // Entries are matched by mode and replaced in place. Two defaults and two weapon entries give
  // two results, in the order of the defaults.
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_FLOAT_EQ(merged[0].pivotHeight, normal.pivotHeight);
  EXPECT_FLOAT_EQ(merged[1].normalDistanceFromPivotToCamera, 0.9f);
}

TEST_F(CamerasTest, FirstPersonDrawsOnlyTheHeldWeaponAndThirdPersonTheWholeCharacter) {
  StartMatch();
  namespace cp = content::character_parts;
  GameObject& root = *player->gameObject();
  GameObject* hand = content::FindDeep(root, cp::GUNS);
  GameObject* head = content::FindDeep(root, cp::HEAD);
  ASSERT_TRUE(hand && head);
  auto* gun =
      CreatePrimitive(PrimitiveType::Cube, "GunModel", hand->transform())->GetComponent<MeshRenderer>();
  auto drawnBodyParts = [&] {
    int drawn = 0;
    // Passing true takes in renderers on inactive objects, which the activeInHierarchy check then
    // leaves out. The held gun hangs under the same model and is skipped by pointer.
    for (MeshRenderer* r : content::FindDeep(root, cp::MODEL)->GetComponentsInChildren<MeshRenderer>(true))
      if (r != gun && r->visible && r->gameObject()->activeInHierarchy()) ++drawn;
    return drawn;
  };
  int wholeBody =
      static_cast<int>(content::FindDeep(root, cp::MODEL)->GetComponentsInChildren<MeshRenderer>().size()) -
      1;
  CarOrPlayerSwitcher* switcher = CarOrPlayerSwitcher::instance();
  EXPECT_EQ(drawnBodyParts(), 0);
  EXPECT_FALSE(head->activeSelf());
  EXPECT_TRUE(gun->visible);

  switcher->ChangeCameraType();
  Frames(2);
  ASSERT_TRUE(tps->enabled());
  EXPECT_TRUE(head->activeSelf());
  EXPECT_GT(drawnBodyParts(), wholeBody / 2) << "body and head with the outfit";
  player->playerClothingManager->HideHead();  // late spawn data keeps the third-person head
  EXPECT_TRUE(head->activeSelf());

  switcher->ChangeCameraType();
  Frames(2);
  ASSERT_TRUE(fps->enabled());
  EXPECT_EQ(drawnBodyParts(), 0);
  EXPECT_FALSE(head->activeSelf());
  // By now the gun has been through both view changes, so hiding the body again must have passed
  // it over.
  EXPECT_TRUE(gun->visible);
}

TEST_F(CamerasTest, DrawnWeaponBringsItsThirdPersonSettingsAndAPlainOneTheCharactersOwn) {
  StartMatch({.startCamera = CameraMode::TPS});
  Frames(5);
  // A copy, so the later comparisons hold even if drawing a weapon changes the character's lists.
  const TPSCamSettingsArray own = player->defaultCamFollowSettings;
  ASSERT_TRUE(FindCamSettings(own, CamMode::TPSnear) && FindCamSettings(own, CamMode::TPSnormal));
  auto draw = [&](const char* name, const TPSCamSettingsArray* list) {
    GameObject* go = GameObject::Create(name, player->transform());
    // Built inactive so that the settings list is in place before the weapon script wakes.
    // Activating the object is the step that brings the settings to the camera, and no frame is
    // ticked before the checks.
    go->SetActive(false);
    if (list) go->AddComponent<TPSCamSettingsList>()->camSettingsList = *list;
    go->AddComponent<BaseWeaponScript>();
    go->SetActive(true);
    return go;
  };
  TPSCamSettings scoped;
  scoped.mode = CamMode::TPSnear;
  scoped.normalDistanceFromPivotToCamera = 2.5f;
  scoped.pivotHeight = 1.6f;
  const TPSCamSettingsArray scopedList{scoped};
  draw("ScopedGun", &scopedList);
  EXPECT_FLOAT_EQ(tps->currentSettings.normalDistanceFromPivotToCamera, 2.5f);
  EXPECT_NEAR(tps->pivot->localPosition().y, 1.6f, 1e-4f);
  // The weapon's near entry replaced the character's near entry. Had it been appended, the list
  // would have grown by one.
  ASSERT_EQ(player->camFollowSettings.size(), own.size());
  CarOrPlayerSwitcher::instance()->TottleCameras();  // the weapon leaves the normal view as it was
  EXPECT_FLOAT_EQ(tps->currentSettings.normalDistanceFromPivotToCamera,
                  FindCamSettings(own, CamMode::TPSnormal)->normalDistanceFromPivotToCamera);

  draw("PlainGun", nullptr);
  // The toggle above left the normal view on, so drawing a weapon also brings the near mode back,
  // here with the character's own values.
  EXPECT_EQ(tps->currentSettings.mode, CamMode::TPSnear);
  EXPECT_FLOAT_EQ(tps->currentSettings.normalDistanceFromPivotToCamera,
                  FindCamSettings(own, CamMode::TPSnear)->normalDistanceFromPivotToCamera);
}

}  // namespace
}  // namespace bf::test
