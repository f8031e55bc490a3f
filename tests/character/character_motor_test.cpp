// The character motor on its own device: gravity and its cap, the jump request window, the
// landing clip, walking and climbing, turning toward the aim point, pause mode, the jet pack,
// the spawn data and the blob shadow.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "character/character_motor.h"
#include "character/character_template.h"
#include "character/jet_pack.h"
#include "content/map_document.h"
#include "match/arena_script.h"
#include "match/game_controller.h"
#include "match/match_seams.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"

namespace bf {
namespace {

// The template name is shared by the registration and by Spawn, which must agree for a character
// to be instantiated.
constexpr const char* SKIN = "test_rooster";
// Also handed to the device as its fixed frame time, so Run(60) is one simulated second and
// expected speeds can be worked out per frame.
constexpr float FRAME = 1.0f / 60.0f;

// Keeps the clip names in the order they were played. Being a component, it sits on the character
// it listens to, so a newly spawned character starts with an empty list.
class SoundRecorder : public Component, public ICharacterAudio {
 public:
  void PlayOneShot(const std::string& clip) override { clips.push_back(clip); }
  int Count(const std::string& clip) const {
    return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
  }
  std::vector<std::string> clips;
};

// The fill starts at -1, outside the range of a gauge, so a test can tell that a value was
// reported.
class WindowRecorder : public ICharacterWindow {
 public:
  void LogMessage(const std::string& text) override { messages.push_back(text); }
  void SetJetpackFuelFill(float fill) override { lastFuelFill = fill; }
  std::vector<std::string> messages;
  float lastFuelFill = -1;
};

class CharacterTest : public ::testing::Test {
 protected:
  CharacterTest() {
    static bool registered = false;
    // The static flag outlives the fixture, so the template is registered once per process
    // although each test constructs a new fixture.
    if (!registered) {
      CharacterTemplates::Register({CharacterSkin{SKIN}}, CharacterTemplateValues{});
      registered = true;
    }
    // Called for its effect on the current device, before any collider or character is created;
    // the landing test repeats it for the devices it makes itself.
    PhysicsWorld::Current();
  }

  // Declared before the scope, so the device exists when the scope makes it current and is still
  // there when the scope closes.
  Device device{DeviceOptions{.name = "character", .fixedFrameTime = FRAME}};
  Device::Scope scope{device};

  GameObject* Box(const std::string& name, Vector3 center, Vector3 size, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(center);
    go->AddComponent<BoxCollider>(size)->SetIsTrigger(trigger);
    return go;
  }
  // The box is centred half a unit down and is one unit thick, which puts its top at y 0: a
  // character's y is then its height above ground. It reaches 100 units each way.
  void Ground() { Box("ground", {0, -0.5f, 0}, {200, 1, 200}); }

  CharacterMotor* Spawn(Vector3 feet, NetArray data = {}) {
    // The callback swaps in the recorder and assigns network data only if there is some, so a
    // spawn without data leaves the view untouched. The sounds pointer moves to the newest
    // character, and counts read later concern that one.
    GameObject* go = ObjectTemplates::Instantiate(SKIN, feet, Quaternion::identity(), [&](GameObject& g) {
      sounds = g.AddComponent<SoundRecorder>();
      g.GetComponent<CharacterMotor>()->footstepsAudio = sounds;  // instead of the real voice
      if (!data.empty()) g.GetComponent<NetworkView>()->Assign(0, 0, 0, data, 0);
    });
    return go->GetComponent<CharacterMotor>();
  }
  // A character standing on the ground, past its start-up, aiming straight ahead.
  CharacterMotor* Standing() {
    Ground();
    CharacterMotor* m = Spawn({0, 0.05f, 0});
    // Twenty frames cover the drop of 0.05 and the start-up.
    Run(20);
    // An aim point straight ahead leaves nothing to turn toward, so a test sees only the turns it
    // asks for.
    m->TargetAndLookPoint = m->transform()->position() + m->transform()->forward() * 10.0f;
    return m;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) device.Tick();
  }
  // Frames until `done` holds (at most `limit`); -1 if never.
  int FramesUntil(const std::function<bool()>& done, int limit = 600) {
    // Ticks before it checks, so the smallest result is 1, and a result above 0 means the
    // condition was met.
    for (int i = 1; i <= limit; ++i) {
      device.Tick();
      if (done()) return i;
    }
    return -1;
  }
  static float Horizontal(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

  SoundRecorder* sounds = nullptr;
};

TEST_F(CharacterTest, FallingSpeedStopsGrowingAt30) {
  CharacterMotor* m = Spawn({0, 500, 0});
  float lowest = 0;
  // Four seconds of free fall. At the 20 units per second squared used elsewhere in these tests,
  // the cap is reached after 1.5, which leaves plenty of time to overshoot it.
  for (int i = 0; i < 240; ++i) {
    device.Tick();
    lowest = std::min(lowest, m->vertVelocity);
  }
  // The lowest value shows that no single frame went past the cap, and the last value shows that
  // the speed stays there.
  EXPECT_FLOAT_EQ(lowest, -30.0f);
  EXPECT_FLOAT_EQ(m->vertVelocity, -30.0f);
  EXPECT_FALSE(m->IsGrounded());
}

TEST_F(CharacterTest, GroundKeepsTheCapsulePressedDownWithoutBuildingSpeed) {
  CharacterMotor* m = Standing();
  Run(60);
  EXPECT_TRUE(m->IsGrounded());
  // Allows the downward press of 1 plus one frame of gravity, about -1.33. Gravity adding up over
  // these 60 frames would reach about -20.
  EXPECT_GE(m->vertVelocity, -1.0f - 20.0f * FRAME);
  EXPECT_NEAR(m->transform()->position().y, 0.0f, 0.05f);
}

struct JumpCase {
  int framesBeforeLanding;
  bool jumps;
};

// Combines the character fixture with a parameter, so each press time runs as its own test on a
// fresh device.
class JumpWindowTest : public CharacterTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpWindowTest, APressKeptForTenFramesJumpsOnLanding) {
  Ground();
  // A first character measures how many frames the drop takes; the second repeats the same drop,
  // so the press can be timed backward from a known landing.
  CharacterMotor* probe = Spawn({0, 2, 0});
  int landing = FramesUntil([&] { return probe->IsGrounded(); });
  // The earliest press comes 15 frames before landing, so the fall has to be longer than that for
  // each case to happen in the air.
  ASSERT_GT(landing, 20);
  // Removed at once, so that it does not stand where the second character comes down.
  Device::Current().world().DestroyImmediate(probe->gameObject());

  CharacterMotor* m = Spawn({0, 2, 0});
  // With a landing at frame 30, for example, a lead of 9 would press after 21 frames.
  Run(landing - GetParam().framesBeforeLanding);
  ASSERT_FALSE(m->IsGrounded());
  m->Jump();
  // The height alone would already hold during the fall from 2, so the speed must be upward as
  // well.
  bool rose = FramesUntil([&] { return m->transform()->position().y > 0.8f && m->vertVelocity > 0; }, 40) > 0;
  EXPECT_EQ(rose, GetParam().jumps) << GetParam().framesBeforeLanding << " frames before landing";
  EXPECT_EQ(sounds->Count("jump"), GetParam().jumps ? 1 : 0);
}

// 9 and 10 sit on either side of the window's edge: a press 9 frames early still jumps, one 10
// frames early is forgotten.
INSTANTIATE_TEST_SUITE_P(Presses, JumpWindowTest,
                         ::testing::Values(JumpCase{1, true}, JumpCase{5, true}, JumpCase{9, true},
                                           JumpCase{10, false}, JumpCase{15, false}));

TEST_F(CharacterTest, AJumpOnTheGroundStartsAtJumpSpeed) {
  CharacterMotor* m = Standing();
  m->Jump();
  // Read before any tick: Jump sets the speed itself and does not wait for the next frame.
  EXPECT_FLOAT_EQ(m->vertVelocity, 11.0f);
  int top = FramesUntil([&] { return m->vertVelocity <= 0; });
  // The height of a throw is speed squared over twice gravity: 121 / 40 is 3.025. The margin
  // covers moving in whole frames.
  EXPECT_NEAR(m->transform()->position().y, 11.0f * 11.0f / (2 * 20.0f), 0.25f);
  EXPECT_GT(top, 0);
}

TEST_F(CharacterTest, LandingClipOnlyAfterMoreThanHalfASecondInTheAir) {
  struct Case {
    float height;
    // Falling from 6 takes about 0.77 seconds and from 1 about 0.32, on either side of the half
    // second.
    int clips;
  } cases[] = {{6.0f, 1}, {1.0f, 0}};
  for (const Case& c : cases) {
    // Each drop gets a device of its own, made current for this iteration, so Ground and Spawn
    // build there and the first character is not around for the second drop.
    Device d{DeviceOptions{.name = "drop", .fixedFrameTime = FRAME}};
    Device::Scope s(d);
    PhysicsWorld::Current();
    Ground();
    CharacterMotor* m = Spawn({0, c.height, 0});
    // Ticks the local device directly, because Run would advance the fixture's one.
    for (int i = 0; i < 120; ++i) d.Tick();
    EXPECT_TRUE(m->IsGrounded());
    EXPECT_EQ(sounds->Count("grounded"), c.clips) << "drop from " << c.height;
  }
}

TEST_F(CharacterTest, DiagonalKeysMoveSqrtTwoFasterThanForwardAlone) {
  CharacterMotor* m = Standing();
  // Moves for exactly one second, so the distance equals the speed, then spends two frames without
  // input to come to rest before the next measurement.
  auto distance = [&](Vector2 input) {
    Vector3 start = m->transform()->position();
    m->moveNormalDir = input;
    Run(60);
    m->moveNormalDir = {};
    Run(2);
    return Horizontal(m->transform()->position() - start);
  };
  float forward = distance({0, 1});
  float diagonal = distance({1, 1});
  EXPECT_NEAR(forward, m->SpeedValue, 0.3f);
  // The input is used at its full length, not normalized: (1, 1) is 1.414 long, and the speed
  // grows with it.
  EXPECT_NEAR(diagonal / forward, std::sqrt(2.0f), 0.03f);
}

TEST_F(CharacterTest, ClimbVolumeCarriesAlongTheUpperBodyAndHoldsStillWithoutInput) {
  CharacterMotor* m = Standing();
  // A trigger from y 0 to 10 around the character, which is recognised by its tag.
  Box("ladder", {0, 5, 0}, {4, 10, 4}, true)->SetTag("Climb");
  Run(3);
  ASSERT_TRUE(m->isFly);
  ASSERT_NE(m->topBody, nullptr);
  // Forward input follows the upper body here, so tilting it up by 60 degrees turns walking into
  // climbing.
  m->topBody->SetRotation(Quaternion::Euler(-60, 0, 0));  // looking up
  float y0 = m->transform()->position().y;
  m->moveNormalDir = {0, 1};
  Run(30);
  m->moveNormalDir = {};
  float y1 = m->transform()->position().y;
  // Half a second at full speed along a 60 degree slope rises 0.433 times SpeedValue; the factor
  // 0.8 leaves slack for the start.
  EXPECT_GT(y1 - y0, 0.5f * m->SpeedValue * std::sin(60 * Mathf::Deg2Rad) * 0.8f);
  Run(60);
  EXPECT_NEAR(m->transform()->position().y, y1, 1e-3f);  // no gravity in the volume
  EXPECT_FLOAT_EQ(m->vertVelocity, 0.0f);
}

TEST_F(CharacterTest, StartingToWalkTurnsTowardTheAimPointAtUpTo600DegreesPerSecond) {
  CharacterMotor* m = Standing();
  m->TargetAndLookPoint = m->transform()->position() + Vector3{10, 0, 0};  // 90 degrees right
  float prev = m->transform()->eulerAngles().y;
  // Just enough input to count as walking. The character hardly moves, so the aim point stays at
  // about 90 degrees while it turns.
  m->moveNormalDir = {0, 0.01f};
  float maxStep = 0;
  int frames = FramesUntil([&] {
    float yaw = m->transform()->eulerAngles().y;
    // The signed difference keeps a step across 0 or 360 from looking like a whole turn.
    maxStep = std::max(maxStep, std::abs(Mathf::DeltaAngle(prev, yaw)));
    prev = yaw;
    return !m->isInRotatingState && std::abs(Mathf::DeltaAngle(yaw, 90)) < 1.5f;
  });
  // At 600 degrees per second a frame turns 10, so 90 degrees cannot take fewer than 9 frames.
  EXPECT_GE(frames, 9);
  EXPECT_LE(maxStep, 600.0f * FRAME + 0.01f);
  // The widest step must also come close to 10 degrees, or a turn much slower than the limit would
  // pass.
  EXPECT_GT(maxStep, 600.0f * FRAME - 0.5f);
}

TEST_F(CharacterTest, CameraMovesTurnTheCharacterOnlyWhenMovingNearOrShooting) {
  CharacterMotor* m = Standing();
  // The point lies to the right and 3 units up, so following it with the whole body would tilt the
  // character as well as turn it.
  Vector3 side = m->transform()->position() + Vector3{10, 3, 0};
  m->SetTargetAndLookPoint(side, CamMode::TPSnormal);
  EXPECT_NEAR(m->transform()->eulerAngles().y, 0.0f, 0.5f);
  // The turn happens within the call; no tick runs between it and the check.
  m->SetTargetAndLookPoint(side, CamMode::TPSnear);
  EXPECT_NEAR(m->transform()->eulerAngles().y, 90.0f, 0.5f);
  EXPECT_NEAR(m->transform()->eulerAngles().x, 0.0f, 0.01f);  // yaw only
}

TEST_F(CharacterTest, TurnsAcrossNorthAndEndsWithItsAction) {
  CharacterMotor* m = Standing();
  m->transform()->SetRotation(Quaternion::Euler(0, 20, 0));
  // From 20 to -20 degrees is 40 the short way, through north. The end is checked as 340, the same
  // heading as -20.
  m->TargetAndLookPoint =
      m->transform()->position() + Quaternion::Euler(0, -20, 0) * Vector3::forward() * 10.0f;
  bool done = false;
  m->RotateToTargetPoint([&] { done = true; });
  EXPECT_GT(FramesUntil([&] { return done; }, 60), 0);
  EXPECT_NEAR(Mathf::DeltaAngle(m->transform()->eulerAngles().y, 340), 0.0f, 1.0f);
}

TEST_F(CharacterTest, FirstPersonTurnEndsAtOnceWithoutItsAction) {
  GameObject* gcObject = GameObject::Create("GameController");
  // The view gets the controller's scene ID before GameController is added to the object.
  gcObject->AddComponent<NetworkView>()->SetSceneViewID(GameController::SCENE_VIEW_ID);
  auto* gc = gcObject->AddComponent<GameController>();
  gc->cameraMode = CameraMode::FPS;
  CharacterMotor* m = Standing();
  // The point is 90 degrees to the left, so the unchanged yaw at the end proves that no turn took
  // place.
  m->TargetAndLookPoint = m->transform()->position() + Vector3{-10, 0, 0};
  bool done = false;
  m->RotateToTargetPoint([&] { done = true; });
  Run(30);
  EXPECT_FALSE(done);
  EXPECT_FALSE(m->isInRotatingState);
  EXPECT_NEAR(m->transform()->eulerAngles().y, 0.0f, 0.5f);
}

TEST_F(CharacterTest, OtherPlayersInPlainSightAreMarkedAndWallsHideThem) {
  GameObject* gcObject = GameObject::Create("GameController");
  gcObject->AddComponent<NetworkView>()->SetSceneViewID(GameController::SCENE_VIEW_ID);
  auto* gc = gcObject->AddComponent<GameController>();
  Ground();
  CharacterMotor* seen = Spawn({0, 0.05f, 12});
  CharacterMotor* hidden = Spawn({12, 0.05f, 0});
  // The wall covers x 5.5 to 6.5 and z -4 to 16. It cuts the line from the origin to (12, 0) and
  // also the one from (0, 12), which crosses at z 6, so neither character sees the hidden one.
  Box("wall", {6, 2, 6}, {1, 4, 20});
  CharacterMotor* looker = Spawn({0, 0.05f, 0});
  Run(120);
  ASSERT_EQ(gc->Players.size(), 3u);
  float now = Time::time();
  // The margin is a little over one frame of 0.0167, so the mark has to be from the current frame
  // or the last.
  EXPECT_NEAR(seen->lastAtGunPointTime, now, 0.02f);
  EXPECT_FLOAT_EQ(hidden->lastAtGunPointTime, 0.0f);  // nobody sees past the wall
  EXPECT_NEAR(looker->lastAtGunPointTime, now, 0.02f);
}

// Builds a small arena in which the hidden point and the two team lists lie far apart, so the
// position alone tells where a character was sent.
class PauseTest : public CharacterTest {
 protected:
  void Arena() {
    GameObject* root = GameObject::Create("Arena");
    GameObject* hidden = GameObject::Create(content::HIDDEN_POINT_NAME, root->transform());
    hidden->transform()->SetPosition({50, 0.05f, 50});
    // One point per team, at x -20 for TeamA and 20 for TeamB, leaves no choice within a list and
    // makes the result predictable.
    for (auto [set, x] :
         {std::pair{content::PointSet::TeamA, -20.0f}, std::pair{content::PointSet::TeamB, 20.0f}}) {
      GameObject* c = GameObject::Create(content::PointSetContainerName(set), root->transform());
      GameObject::Create("Point0", c->transform())->transform()->SetPosition({x, 0.05f, 0});
    }
    // Added last, when the containers and points it belongs with are already under the root.
    root->AddComponent<ArenaScript>();
  }
};

TEST_F(PauseTest, PauseParksAtTheHiddenPointAndPlayingAgainReturnsToTheTeamList) {
  Arena();
  CharacterMotor* m = Standing();
  m->EnterPauseMode();
  Run(2);
  EXPECT_TRUE(m->isPaused);
  EXPECT_NEAR(Vector3::Distance(m->transform()->position(), {50, 0.05f, 50}), 0.0f, 0.01f);
  m->moveNormalDir = {0, 1};
  Run(30);  // paused: no movement, no gravity
  EXPECT_NEAR(Vector3::Distance(m->transform()->position(), {50, 0.05f, 50}), 0.0f, 0.01f);
  m->moveNormalDir = {};
  m->OutFromPauseMode();
  Run(2);
  EXPECT_FALSE(m->isPaused);
  EXPECT_NEAR(m->transform()->position().x, 20.0f, 0.01f);  // team None plays from the TeamB list
}

TEST_F(PauseTest, PauseInAVehicleSeatStaysInTheSeat) {
  Arena();
  CharacterMotor* m = Standing();
  // Only the flag is set, with no vehicle around. The hidden point is some 70 units away, so being
  // sent there would fail the distance check clearly.
  m->isInCar = true;
  Vector3 seat = m->transform()->position();
  m->EnterPauseMode();
  Run(2);
  EXPECT_TRUE(m->isPaused);
  EXPECT_NEAR(Vector3::Distance(m->transform()->position(), seat), 0.0f, 0.01f);
}

TEST_F(CharacterTest, JetPackClimbsWithoutGravityAndRefusesWithoutFuel) {
  WindowRecorder window;
  // The seam holds a plain pointer to a local object, which is why it is cleared again at the end
  // of the test.
  CharacterSeams::Current().window = &window;
  CharacterMotor* m = Standing();
  ASSERT_NE(m->myJetPack, nullptr);
  m->myJetPack->StartFlight();
  EXPECT_TRUE(m->isJetFlying);
  Run(60);
  // After a second of flight the speed is still exactly the climb speed; gravity would have taken
  // 20 off it.
  EXPECT_FLOAT_EQ(m->vertVelocity, CharacterMotor::JET_CLIMB_SPEED);
  EXPECT_NEAR(m->transform()->position().y, 6.5f, 0.4f);
  EXPECT_FLOAT_EQ(window.lastFuelFill, 1.0f);
  m->myJetPack->StopFlight();
  EXPECT_FALSE(m->isJetFlying);

  m->myJetPack->fuelCount = 0;
  m->myJetPack->StartFlight();
  EXPECT_FALSE(m->isJetFlying);
  // Comparing the whole list also shows that the first flight, with fuel, logged nothing.
  EXPECT_EQ(window.messages, std::vector<std::string>{"Fuel have ended!"});
  CharacterSeams::Current().window = nullptr;
}

TEST_F(CharacterTest, SpawnDataNamesTheCharacterAndTakesOnlyKnownTeams) {
  // The first entry is the name and the second the team, given as a number or as text. Team 7 and
  // "x1" both become None, and a name that is not text becomes empty.
  struct Case {
    NetArray data;
    std::string name;
    TeamID team;
    std::string objectName;
  } cases[] = {
      {{NetValue("Bob"), NetValue(1), NetValue("cap"), NetValue(""), NetValue(""), NetValue("")},
       "Bob",
       TeamID::TeamA,
       "-------OurPlayer-------TeamA_Bob"},
      {{NetValue("Eve"), NetValue("2")}, "Eve", TeamID::TeamB, "-------OurPlayer-------TeamB_Eve"},
      {{NetValue("Mal"), NetValue(7)}, "Mal", TeamID::None, "-------OurPlayer-------None_Mal"},
      {{NetValue(5), NetValue("x1")}, "", TeamID::None, "-------OurPlayer-------None_"},
  };
  for (const Case& c : cases) {
    CharacterMotor* m = Spawn({0, 0, 0}, c.data);
    Run(3);
    EXPECT_EQ(m->playerInfo.name, c.name);
    EXPECT_EQ(m->myTeam, c.team);
    EXPECT_EQ(m->gameObject()->name(), c.objectName);
  }
  // With no data at all the name is the default "Player", unlike the empty name that an entry of
  // the wrong type gives.
  CharacterMotor* bare = Spawn({0, 0, 0});
  Run(3);
  EXPECT_EQ(bare->playerInfo.name, "Player");
  EXPECT_EQ(bare->myTeam, TeamID::None);
}

TEST_F(CharacterTest, ShadowLiesOnTheGroundAndHidesOverNothing) {
  CharacterMotor* m = Standing();
  ASSERT_NE(m->shadowPlane, nullptr);
  EXPECT_TRUE(m->shadowPlane->activeSelf());
  // The plane floats 0.02 above the ground's top at y 0, and its forward axis points up, so it
  // lies flat.
  EXPECT_NEAR(m->shadowPlane->transform()->position().y, 0.02f, 0.01f);
  EXPECT_NEAR(Vector3::Angle(m->shadowPlane->transform()->forward(), Vector3::up()), 0.0f, 0.5f);
  // The ground ends at x 100, so there is nothing below the character here for a shadow to fall
  // on.
  m->transform()->SetPosition({300, 20, 0});  // beyond the ground
  Run(2);
  EXPECT_FALSE(m->shadowPlane->activeSelf());
}

}  // namespace
}  // namespace bf
