// Clones of a character: the buffer and the interpolation 0.2 s in the past on one device, then
// over the service with latency and jitter: following a walk without jumps, turning the short
// way, a late joiner's catch-up, a turn-then-fire and a grenade throw.
#include <gtest/gtest.h>

#include <cmath>

#include "character/net_fixture.h"
#include "platform/core/general_utils.h"
#include "platform/core/world.h"
#include "weapons/base_grenade.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"
#include "weapons/weapons_seams.h"

namespace bf::test {
namespace {

// --- on one device (no server clock: it reads 0, so the display time is -0.2 s) --------------

class CloneBufferTest : public ::testing::Test {
 protected:
  // Builds the clone by hand, with the upper body that replication tilts, and runs one frame so
  // the components are past their first tick before a test drives them directly.
  CloneBufferTest() {
    GameObject* go = GameObject::Create("Clone");
    motor = go->AddComponent<CharacterMotor>();
    motor->topBody = GameObject::Create("TopBody", go->transform())->transform();
    rep = go->AddComponent<CharacterReplication>();
    device.Tick();
  }
  // Order matters: members are initialised as declared, so the device exists before the scope
  // makes it current, and both precede the constructor body that creates objects on it. They are
  // destroyed in reverse.
  Device device{DeviceOptions{.name = "clone", .fixedFrameTime = 1.0f / 60.0f}};
  Device::Scope scope{device};
  CharacterMotor* motor = nullptr;
  CharacterReplication* rep = nullptr;
};

TEST_F(CloneBufferTest, PlacesBetweenTheSamplesAroundTheDisplayTimeTheShortWayRound) {
  // A record lists position, time, spine, then yaw, while a case expects yaw before spine: the
  // record ending in 20, 30 gives yaw 30 and spine 20. In the last case the display time of -0.2
  // lies halfway between -0.3 and -0.1, so x is 1 and the angle between 350 and 10 is 0, not 180;
  // the sample at 0.1 plays no part.
  struct Case {
    const char* name;
    std::vector<BufferRecord> records;
    Vector3 pos;
    float yaw, spine;
  } cases[] = {
      {"one sample snaps", {{{1, 2, 3}, 5.0, 20, 30}}, {1, 2, 3}, 30, 20},
      {"all newer waits", {{{1, 0, 0}, -0.1, 0, 0}, {{2, 0, 0}, -0.05, 0, 0}}, {9, 9, 9}, 90, 0},
      {"all older snaps to the newest",
       {{{1, 0, 0}, -0.5, 0, 0}, {{2, 0, 0}, -0.4, 5, 40}},
       {2, 0, 0},
       40,
       5},
      {"across north",
       {{{0, 0, 0}, -0.3, 350, 350}, {{2, 0, 0}, -0.1, 10, 10}, {{4, 0, 0}, 0.1, 30, 30}},
       {1, 0, 0},
       0,
       0},
  };
  for (const Case& c : cases) {
    // A pose unlike the positions in the records, so a clone that should wait is seen to stay here
    // and nothing carries over from the case before.
    motor->transform()->SetPositionAndRotation({9, 9, 9}, Quaternion::Euler(0, 90, 0));
    ExtensionsMethods::SetLocalEulerX(motor->topBody, 0);
    // Set directly rather than received, so the samples keep the times written in the table
    // instead of arrival times.
    rep->BufferedPositions = c.records;
    rep->UpdateClonePosition();
    EXPECT_LT(Vector3::Distance(motor->transform()->position(), c.pos), 1e-3f) << c.name;
    // Compared as an angle difference, since 359.99 and 0 are the same heading.
    EXPECT_NEAR(Mathf::DeltaAngle(motor->transform()->eulerAngles().y, c.yaw), 0, 0.05f) << c.name;
    EXPECT_NEAR(Mathf::DeltaAngle(motor->topBody->localEulerAngles().x, c.spine), 0, 0.05f) << c.name;
  }
}

TEST(CloneBufferTrim, FastSendersKeepASampleOlderThanTheDisplayTime) {
  for (double interval : {0.05, 0.1}) {
    std::vector<BufferRecord> records;
    for (double t = 0; t < 3; t += interval) {
      records.emplace_back(Vector3{}, t, 0, 0);
      // Trims after each new sample, with the display time that belongs to that sample's moment.
      CloneBuffer::Trim(records, t - CloneBuffer::DISPLAY_DELAY);
      // Early on nothing is old enough yet: at t = 0.2 the first sample is only level with the
      // display time, not older.
      if (t < 0.5) continue;
      // Without a sample older than the display time there would be no left end to interpolate
      // from.
      EXPECT_LT(records.front().time, t - CloneBuffer::DISPLAY_DELAY) << interval;
      EXPECT_LE(records.size(), CloneBuffer::MAX_RECORDS);
    }
    // Every 0.05 s, the 0.2 s delay spans the samples at t, t - 0.05, t - 0.1, t - 0.15 and t -
    // 0.2, plus one strictly older: 6. Every 0.1 s the same count gives 4.
    EXPECT_LE(records.size(), interval < 0.07 ? 6u : 4u) << interval;
  }
}

// --- over the service ------------------------------------------------------------------------

constexpr net::LinkSettings LAGGY{.latency = 0.1, .jitter = 0.02};

// Both devices sit on the laggy link, so whatever one sends crosses two legs of 0.1 s, each with
// its own jitter, before the other sees it.
class ReplicationTest : public NetCharacterTest {
 public:
  Device* a = nullptr;
  Device* b = nullptr;
  void Two(GameMode mode = GameMode::PvP) {
    a = &Player("alpha", mode, LAGGY);
    b = &Player("bravo", mode, LAGGY);
    ASSERT_TRUE(Match({a, b}));
  }
};

TEST_F(ReplicationTest, AClonePaidEveryFiftyToHundredMsFollowsItsOwnerAFifthOfASecondBehindWithoutJumps) {
  Two();
  for (float rate : {20.0f, 10.0f}) {
    // Sets how many times a second alpha's device sends its state; the loop covers an interval of
    // 0.05 s and one of 0.1 s.
    sim.ClientOf(*a).serializationRate = rate;
    CharacterMotor* owner = Ours(*a);
    CharacterMotor* clone = CharacterOf(*b, *a);
    owner->isPaused = true;  // the test walks it
    const float speed = 5.0f;
    Vector3 start = owner->transform()->position();
    double t0 = ServerTime(*a);
    float minLag = 1e9f, maxLag = 0, maxStep = 0, minStep = 1e9f;
    float lastX = clone->transform()->position().x;
    for (int frame = 0; frame < 4 * FPS; ++frame) {
      // Distance comes from the server clock, not a frame count, so the owner's speed is steady on
      // the time scale the lag is measured in.
      float walked = speed * static_cast<float>(ServerTime(*a) - t0);
      owner->transform()->SetPosition(start + Vector3{walked, 0, 0});
      sim.Step();
      float x = clone->transform()->position().x;
      // The first second is left out: the clone is still showing samples from before the walk
      // began.
      if (frame > FPS) {
        // Distance behind divided by speed gives time behind: 2 m at 5 m/s is 0.4 s.
        float lag = (owner->transform()->position().x - x) / speed;
        minLag = std::min(minLag, lag), maxLag = std::max(maxLag, lag);
        maxStep = std::max(maxStep, x - lastX), minStep = std::min(minStep, x - lastX);
      }
      lastX = x;
    }
    // 0.2 s behind what arrived, which took the two links' latency (and jitter) to come.
    const float path = 2 * static_cast<float>(LAGGY.latency);
    const float jitter = 2 * static_cast<float>(LAGGY.jitter);
    // With a path of 0.2 s the lag must lie between 0.38 s and 0.49 s; the upper bound allows 0.04
    // s of jitter and three frames.
    EXPECT_GE(minLag, 0.2f + path - 0.02f) << rate;
    EXPECT_LE(maxLag, 0.2f + path + jitter + 3.0f / FPS) << rate;
    // No jumps: samples are stamped on arrival, so one interval between them can shrink by the
    // links' jitter, down to a single frame at 20 a second; the clone then walks that interval
    // in the shorter time, and never further than one interval in a frame.
    const float interval = 1.0f / rate;
    // At 20 a second, 0.05 - 0.04 s is under one frame, so one frame is used and a step may reach
    // 5 * 0.05 = 0.25 m. At 10 a second, 0.06 s is 3.6 frames, cut to 3, which allows about 0.17
    // m. An even walk takes about 0.083 m a frame.
    const float shortest = std::max(std::floor((interval - jitter) * FPS), 1.0f) / FPS;
    EXPECT_LE(maxStep, speed * interval / shortest / FPS + 1e-3f) << rate;
    EXPECT_GT(minStep, 0.0f) << rate;  // no stops
    // Goes back to the start and waits a second, so the next rate begins with a clone at rest
    // there.
    owner->transform()->SetPosition(start);
    sim.Run(FPS);
  }
}

TEST_F(ReplicationTest, HeadingAndUpperBodyTurnFrom350To10TheShortWay) {
  Two();
  CharacterMotor* owner = Ours(*a);
  CharacterMotor* clone = CharacterOf(*b, *a);
  owner->isPaused = true;
  // Gives heading and upper body the same angle, so one limit serves for both.
  auto turnTo = [&](float deg) {
    owner->transform()->SetRotation(Quaternion::Euler(0, deg, 0));
    ExtensionsMethods::SetLocalEulerX(owner->topBody, deg);
  };
  turnTo(350);
  sim.Run(FPS);
  float worst = 0;
  for (int frame = 0; frame <= 2 * FPS; ++frame) {
    // Turns 20 degrees over 30 frames, 350 to 370, which is 10, then holds that for the rest of
    // the two seconds so the delayed clone can catch up.
    turnTo(350 + 20 * std::min(1.0f, frame / 30.0f));
    sim.Step();
    // Measures the distance from north. The short way never leaves 10 degrees on either side,
    // while the long way would pass through 180.
    worst = std::max(worst, std::abs(Mathf::DeltaAngle(clone->transform()->eulerAngles().y, 0)));
    worst = std::max(worst, std::abs(Mathf::DeltaAngle(clone->topBody->localEulerAngles().x, 0)));
  }
  EXPECT_LE(worst, 10.5f);
  EXPECT_NEAR(Mathf::DeltaAngle(clone->transform()->eulerAngles().y, 10), 0, 0.5f);
  EXPECT_NEAR(Mathf::DeltaAngle(clone->topBody->localEulerAngles().x, 10), 0, 0.5f);
}

TEST_F(ReplicationTest, ALateJoinerSeesTheSeatTheWeaponAndTheKills) {
  a = &Player("alpha", GameMode::PvP, LAGGY);
  ASSERT_TRUE(Host(*a));
  CharacterMotor* host = Ours(*a);
  // Seat, weapon and kills are all set before bravo exists, so its device can learn of them only
  // by catching up on joining.
  int car = Seat(*a, VehicleType::Car);
  sim.On(*a, [&] {
    host->gameObject()->GetComponent<PlayerWeaponManager>()->SelectWeapon(std::string("missile_launcher"));
    for (int i = 0; i < 3; ++i) {
      host->AddScore(10);
      host->HandleMakeKill();
    }
  });
  sim.Run(10);
  b = &Player("bravo", GameMode::PvP, LAGGY);
  ASSERT_TRUE(Join(*b));
  // Join waits only until bravo itself is in the match; alpha's character may appear on its device
  // later.
  ASSERT_TRUE(sim.RunUntil([&] { return CharacterOf(*b, *a) != nullptr; }, 3 * FPS));
  sim.Run(FPS);
  CharacterMotor* seen = CharacterOf(*b, *a);
  EXPECT_EQ(seen->fragsCount, 3);
  EXPECT_EQ(seen->playerInfo.score, 30);
  EXPECT_TRUE(seen->isInCar);
  EXPECT_EQ(seen->mySittingCarViewId, car);
  NetworkView* carOnB = sim.On(*b, [&] { return Network::GetView(car); });
  ASSERT_NE(carOnB, nullptr);
  // The parent must be bravo's own copy of the car, found there by the shared view id.
  EXPECT_EQ(seen->transform()->parent(), carOnB->transform());
  BaseWeaponScript* held = seen->gameObject()->GetComponent<PlayerWeaponManager>()->CurrentWeapon.get();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->gunId(), "missile_launcher");
}

TEST_F(ReplicationTest, ATurnThenFireReachesTheOthersInOrder) {
  Two();
  CharacterMotor* owner = Ours(*a);
  CharacterMotor* clone = CharacterOf(*b, *a);
  sim.On(*a,
         [&] { owner->gameObject()->GetComponent<PlayerWeaponManager>()->SelectWeapon(std::string("smg")); });
  sim.Run(30);
  struct Seen {
    std::string method;
    float yaw;
  };
  std::vector<Seen> seen;
  for (const char* m : {"StartShootRPC", "StopShootingRPC"})
    clone->networkView()->RegisterRawRPC(m, clone, [&, m](const NetArray&, const NetMessageInfo&) {
      seen.push_back({m, clone->replication()->recivedPlayerRotY});
    });

  // Aim behind the character: it turns first (600 degrees a second), then fires.
  owner->TargetAndLookPoint = owner->transform()->position() - owner->transform()->forward() * 10.0f;
  // Half a turn from the present heading, wrapped into 0 to 360: 270 gives 90.
  float target = std::fmod(owner->transform()->eulerAngles().y + 180.0f, 360.0f);
  sim.On(*a, [&] { owner->StartShoot(0.7f); });
  // The target is behind, so the press only begins the turn and the shot has to wait for its end.
  EXPECT_FALSE(owner->isNowShooting);
  sim.Step();
  EXPECT_TRUE(owner->isInRotatingState);
  sim.On(*a, [&] { owner->StartShoot(0.7f); });  // pressing again during the turn does nothing
  int frames = 0;
  while (!owner->isNowShooting && frames < FPS) sim.Step(), ++frames;
  // 180 degrees at 600 a second is 0.3 s, or 18 frames. Fewer than 15 would mean the character
  // snapped round; the loop's limit of one second keeps a turn that never ends from hanging the
  // test.
  EXPECT_GE(frames, 15);  // about 0.3 s of turning
  EXPECT_NEAR(Mathf::DeltaAngle(owner->transform()->eulerAngles().y, target), 0, 1.5f);
  sim.Run(20);
  sim.On(*a, [&] { owner->StopShooting(); });
  sim.Run(FPS);

  // One start and one stop: had the second press during the turn counted, there would be three
  // calls.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "StartShootRPC");
  EXPECT_EQ(seen[1].method, "StopShootingRPC");
  // The turn had been streamed by the time the shot arrived.
  EXPECT_LE(std::abs(Mathf::DeltaAngle(seen[0].yaw, target)), 35.0f);
  EXPECT_GT(clone->lastShootTime, 0.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(clone->transform()->eulerAngles().y, target), 0, 1.5f);
}

// Stands in for the game window and keeps the last counts it was given; the list stays empty until
// the first call.
class GrenadeCounts : public IWeaponsWindow {
 public:
  void SetGrenades(int g, int s, int m) override { shown = {g, s, m}; }
  std::vector<int> shown;
};

TEST_F(ReplicationTest, AGrenadeThrowLowersTheCountOnlyOnTheOwnerAndFliesEverywhere) {
  Two();
  GrenadeCounts window;
  // Installed on alpha's device only. The window is a local, so the pointer has to be cleared
  // before the test ends, while the device lives on in the fixture.
  sim.On(*a, [&] { WeaponsSeams::Current().gameWindow = &window; });
  CharacterMotor* owner = Ours(*a);
  CharacterMotor* clone = CharacterOf(*b, *a);
  auto* ownSet = owner->gameObject()->GetComponent<PlayerWeaponManager>();
  auto* cloneSet = clone->gameObject()->GetComponent<PlayerWeaponManager>();
  int before = ownSet->grenadesCount, cloneBefore = cloneSet->grenadesCount;
  ASSERT_GT(before, 0);
  int throws = 0;
  clone->networkView()->RegisterRawRPC("ThrowGrenadeRPC", clone,
                                       [&](const NetArray&, const NetMessageInfo&) { ++throws; });

  sim.On(*a, [&] { owner->ThrowGrenade(BulletType::MolotovGrenade); });  // none carried
  sim.On(*a, [&] { owner->ThrowGrenade(BulletType::Grenade); });
  sim.Run(30);
  // One call, not two: the throw of a grenade that is not carried was refused before anything was
  // sent.
  EXPECT_EQ(throws, 1);
  EXPECT_EQ(clone->replication()->bufGrenadeType, BulletType::Grenade);
  // The throw animation's release event (0.45 s into the throw) runs on every device.
  sim.Run(30);
  // The throw takes about 0.2 s to reach bravo and its release comes 0.45 s later, so the full
  // second run by now covers both devices.
  EXPECT_EQ(ownSet->grenadesCount, before - 1);
  // The clone plays the same throw, but its own count must stay as it was.
  EXPECT_EQ(cloneSet->grenadesCount, cloneBefore);
  EXPECT_EQ(window.shown,
            (std::vector<int>{before - 1, ownSet->smokeGrenadesCount, ownSet->molotovGrenadesCount}));
  for (Device* d : {a, b}) {
    int flying = sim.On(*d, [&] {
      int n = 0;
      // Counts only grenades active in the scene and thrown by alpha, whose view id is the same on
      // both devices.
      for (BaseGrenade* g : Device::Current().world().FindObjectsOfType<BaseGrenade>())
        if (g->gameObject()->activeInHierarchy() && g->parentViewID == owner->ViewId()) ++n;
      return n;
    });
    EXPECT_EQ(flying, 1) << d->name();
  }
  // Cleared before the local window goes out of scope, or the device would keep a dangling
  // pointer.
  sim.On(*a, [&] { WeaponsSeams::Current().gameWindow = nullptr; });
}

}  // namespace
}  // namespace bf::test
