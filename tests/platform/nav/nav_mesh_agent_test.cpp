/*
 * Walks agents over the test arena and checks their path, speed, turning and stopping. A
 * destination is only requested at first: the path becomes available with the next Tick, and
 * further ticks move the object along it. The tests therefore set the agent up, tick or run for a
 * while, and then compare its position and state. They also cover agents off the mesh, objects
 * moved from outside and a mesh that is rebuilt or cleared.
 */
#include "platform/nav/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include "platform/core/device.h"
#include "platform/nav/nav_arena.h"

namespace bf {
namespace {

class NavMeshAgentTest : public ::testing::Test {
 protected:
  // The members are built before SetUp runs, so the device's scope is already current when the
  // mesh is built.
  void SetUp() override { ASSERT_TRUE(NavMesh::Build(test::Arena())); }
  NavMeshAgent* Spawn(Vector3 at) {
    GameObject* go = GameObject::Create("Bot");
    // Set before the agent is added, so the agent never exists at the default position.
    go->transform()->SetPosition(at);
    return go->AddComponent<NavMeshAgent>();
  }
  // Runs until the agent has no path (or time is up); returns the seconds taken.
  float RunToArrival(NavMeshAgent* agent, float limit, bool* wentThroughWall = nullptr) {
    float t = 0;
    // A destination set just before the call is still pending; testing hasPath alone could end the
    // loop before the first Tick.
    while (t < limit && (agent->pathPending() || agent->hasPath())) {
      device.Tick();
      t += device.options().fixedFrameTime;
      // The flag is only ever set, so one bad frame anywhere on the way is remembered.
      if (wentThroughWall && test::InsideWall(agent->transform()->position(), 0.2f)) *wentThroughWall = true;
    }
    return t;
  }
  Device device;
  Device::Scope scope{device};
};

TEST_F(NavMeshAgentTest, WalksAroundTheWallToItsDestination) {
  NavMeshAgent* agent = Spawn({-5, 0, 0});
  agent->speed = 4;
  agent->acceleration = 20;
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  EXPECT_TRUE(agent->pathPending());
  // While the path is pending its length is unknown, and infinity keeps a "close enough" test from
  // passing too early.
  EXPECT_EQ(agent->remainingDistance(), Mathf::Infinity);
  device.Tick();
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  float length = agent->path().Length();
  // The agent may already have moved in the Tick that delivered the path, hence the tolerance.
  EXPECT_NEAR(agent->remainingDistance(), length, 0.2f);

  bool throughWall = false;
  float took = RunToArrival(agent, 20.0f, &throughWall);
  EXPECT_FALSE(throughWall);
  EXPECT_LT(Vector3::Distance(agent->transform()->position(), {5, 0, 0}), 0.05f);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.0f);
  EXPECT_GE(took, length / agent->speed);  // never faster than its speed
  // The slack covers speeding up and braking: at 20 per second squared, reaching speed 4 takes 0.2
  // s.
  EXPECT_LT(took, length / agent->speed + 1.5f);
  EXPECT_LT(agent->velocity().magnitude(), 0.01f);
}

TEST_F(NavMeshAgentTest, SpeedAccelerationAndTurningAreLimited) {
  NavMeshAgent* agent = Spawn({-8, 0, 8});
  agent->speed = 2;
  agent->acceleration = 4;
  agent->angularSpeed = 90;
  agent->autoBraking = false;
  agent->SetDestination({8, 0, 8});  // straight along +x; the object faces +z
  device.RunSeconds(0.25f);
  // A quarter second at 4 per second squared gives 1.0.
  EXPECT_LT(agent->velocity().magnitude(), 1.05f);  // still speeding up
  float yaw = agent->transform()->eulerAngles().y;
  // A quarter second at 90 degrees per second allows at most 22.5 degrees.
  EXPECT_GT(yaw, 10.0f);
  EXPECT_LT(yaw, 25.0f);  // 90 °/s for a quarter second
  device.RunSeconds(1.0f);
  // After 1.25 s both limits are past: full speed takes 0.5 s and the quarter turn 1 s. The goal
  // is still far off.
  EXPECT_NEAR(agent->velocity().magnitude(), 2.0f, 0.05f);
  EXPECT_NEAR(agent->transform()->forward().x, 1.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, StopsShortStopsOnDemandAndGoesOn) {
  NavMeshAgent* agent = Spawn({-8, 0, 8});
  agent->stoppingDistance = 2;
  agent->SetDestination({8, 0, 8});
  device.RunSeconds(8.0f);
  // The goal at x 8 less the stopping distance of 2. The path is kept there, so RunToArrival would
  // run to its time limit.
  EXPECT_NEAR(agent->transform()->position().x, 6.0f, 0.1f);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_NEAR(agent->remainingDistance(), 2.0f, 0.1f);

  // With the stopping distance gone, only Stop keeps the agent from walking the last 2 units.
  agent->stoppingDistance = 0;
  agent->Stop();
  device.RunSeconds(1.0f);
  EXPECT_NEAR(agent->transform()->position().x, 6.0f, 0.1f);
  agent->Resume();
  RunToArrival(agent, 5.0f);
  EXPECT_NEAR(agent->transform()->position().x, 8.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, UnreachableDestinationEndsAtTheNearestReachablePoint) {
  NavMeshAgent* agent = Spawn({-5, 0, 0});
  agent->speed = 6;
  agent->acceleration = 50;
  agent->SetDestination({30, 5.5f, 30});
  device.Tick();
  // The island has no way up, so the path leads only as far as the ground allows.
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  RunToArrival(agent, 20.0f);
  Vector3 p = agent->transform()->position();
  EXPECT_GT(p.x, 8.5f);
  EXPECT_GT(p.z, 8.5f);  // the ground's far corner
  // On the ground, not on the island, whose top is at 5.5.
  EXPECT_LT(std::abs(p.y), 0.35f);
}

TEST_F(NavMeshAgentTest, OffTheMeshWarpAndOutsideMoves) {
  NavMeshAgent* lost = Spawn({200, 0, 200});
  EXPECT_FALSE(lost->isOnNavMesh());
  EXPECT_FALSE(lost->SetDestination({0, 0, 0}));
  device.Tick();
  EXPECT_FALSE(lost->hasPath());
  EXPECT_EQ(lost->transform()->position(), (Vector3{200, 0, 200}));

  ASSERT_TRUE(lost->Warp({-5, 0.8f, -5}));  // lands on the surface below
  EXPECT_TRUE(lost->isOnNavMesh());
  EXPECT_NEAR(lost->transform()->position().y, 0.0f, 0.25f);
  EXPECT_FALSE(lost->Warp({500, 0, 0}));

  // The object is moved by someone else: the agent walks on from there.
  NavMeshAgent* agent = Spawn({-8, 0, 8});
  agent->SetDestination({8, 0, 8});
  device.RunSeconds(0.5f);
  // Moves the object far off its current path; the new one must start here and not where the agent
  // last was.
  agent->transform()->SetPosition({-8, 0, -8});
  agent->SetDestination({-8, 0, -4});
  RunToArrival(agent, 5.0f);
  EXPECT_NEAR(agent->transform()->position().z, -4.0f, 0.05f);
  EXPECT_NEAR(agent->transform()->position().x, -8.0f, 0.05f);

  // A rebuilt mesh is picked up; a cleared one leaves the agent off the mesh.
  ASSERT_TRUE(NavMesh::Build(test::Arena()));
  // The agent was created on the earlier mesh and must find its way on the new one without being
  // added again.
  EXPECT_TRUE(agent->SetDestination({-8, 0, 0}));
  NavMesh::Clear();
  device.Tick();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
}

}  // namespace
}  // namespace bf
