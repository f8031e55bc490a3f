/*
 * Exercises particles, trails, lines and blob shadows without looking at pixels: the tests set
 * public fields, advance time and read back counts, positions, sizes and colours. Time moves
 * either through the device, where a frame is a sixtieth of a second, or through Simulate, which
 * steps one particle system by a given number of seconds. The expected counts follow from rate,
 * lifetime and frames run, so changing a default in MakeSystem shifts them.
 */
#include <gtest/gtest.h>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"

namespace bf {
namespace {

class EffectsTest : public ::testing::Test {
 protected:
  // Sets the fields between BeginBuild and EndBuild, so playOnAwake already has its value when the
  // build ends. The tests rely on getting back a system that is not yet playing, with a lifetime
  // of 1 s and 20 particles per second.
  ParticleSystem* MakeSystem(bool playOnAwake = false) {
    GameObject* go = GameObject::Create("Sparks");
    world.BeginBuild();
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->startLifetime = 1.0f;
    ps->rateOverTime = 20.0f;
    world.EndBuild();
    return ps;
  }
  Device device;
  Device::Scope scope{device};
  // Bound to the device's world, so it has to be declared after the device.
  World& world = device.world();
};

TEST_F(EffectsTest, RateEmitsOverTimeAndParticlesDieAtTheirLifetime) {
  ParticleSystem* ps = MakeSystem();
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  device.RunFrames(30);  // half a second at 20 per second
  EXPECT_NEAR(ps->particleCount(), 10, 1);
  // Stop ends emission only; living particles play out. 61 frames is just over the 1 s lifetime,
  // enough for the youngest to die, and only then does the system count as stopped.
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsAlive());
  device.RunFrames(61);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(EffectsTest, BurstsFireOncePerCycleAndEmitIsImmediate) {
  ParticleSystem* ps = MakeSystem();
  ps->rateOverTime = 0;
  ps->loop = false;
  ps->duration = 1.0f;
  // A burst of 12 at time 0, run for 2 cycles 0.25 s apart. The first tick gives 12; after 16
  // frames (0.27 s) the second cycle makes 24, and none has reached its 1 s lifetime.
  ps->bursts = {{0.0f, 12, 2, 0.25f}};
  ps->Play();
  device.Tick();
  EXPECT_EQ(ps->particleCount(), 12);
  device.RunFrames(15);
  EXPECT_EQ(ps->particleCount(), 24);
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 29);
  ps->maxParticles = 30;
  // Only one place is left below the cap of 30, so 29 + 10 ends at 30.
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(EffectsTest, OneShotEffectFinishesAndCanDestroyItsObject) {
  ParticleSystem* ps = MakeSystem();
  ps->rateOverTime = 0;
  ps->loop = false;
  ps->duration = 0.2f;
  ps->bursts = {{0.0f, 5}};
  ps->stopAction = ParticleSystem::StopAction::Destroy;
  // A Ref turns false once its object is destroyed, so it can be tested after the run, when ps
  // must no longer be used.
  Ref<GameObject> go(ps->gameObject());
  ps->Play();
  // The effect needs 0.2 s of duration plus 1 s of lifetime, 72 frames; 90 leaves a margin.
  device.RunFrames(90);
  EXPECT_FALSE(go);
}

TEST_F(EffectsTest, SizeAndColourFollowTheParticlesLife) {
  ParticleSystem* ps = MakeSystem();
  ps->startSize = 2.0f;
  ps->sizeOverLifeStart = 1.0f;
  ps->sizeOverLifeEnd = 0.0f;
  ps->colorOverLife = true;
  ps->colorOverLifeStart = {1, 1, 1, 1};
  ps->colorOverLifeEnd = {1, 0, 0, 0};
  ps->Emit(1);
  // Half of the 1 s lifetime: the size is 2 x 0.5 = 1, and green and alpha are halfway from 1 to
  // 0.
  ps->Simulate(0.5f);
  const auto& p = ps->particles().front();
  EXPECT_NEAR(ps->SizeOf(p), 1.0f, 1e-4);
  Color c = ps->ColorOf(p);
  EXPECT_NEAR(c.g, 0.5f, 1e-4);
  EXPECT_NEAR(c.a, 0.5f, 1e-4);
}

TEST_F(EffectsTest, GravityPullsWorldParticlesDown) {
  ParticleSystem* ps = MakeSystem();
  ps->simulationSpace = ParticleSystem::Space::World;
  ps->startSpeed = 0.0f;
  ps->gravityModifier = 1.0f;
  ps->shape = ParticleSystem::Shape::Point;
  ps->Emit(1);
  // Half a second of fall at about 9.8 is some 1.2 units, past the limit of -1. Zero start speed
  // and the point shape leave gravity as the cause of the movement.
  for (int i = 0; i < 10; ++i) ps->Simulate(0.05f);
  EXPECT_LT(ps->particles().front().position.y, -1.0f);
}

TEST_F(EffectsTest, PlayReachesChildSystems) {
  ParticleSystem* parent = MakeSystem();
  ParticleSystem* child = MakeSystem();
  child->transform()->SetParent(parent->transform());
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  parent->Stop(true, true);
  EXPECT_FALSE(child->isPlaying());
}

TEST_F(EffectsTest, TrailKeepsRecentPointsOnly) {
  GameObject* go = GameObject::Create("Bullet");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.25f;
  trail->minVertexDistance = 0.5f;
  for (int i = 0; i < 30; ++i) {
    go->transform()->SetPosition({static_cast<float>(i), 0, 0});
    device.Tick();
  }
  // 0.25 s at 60 frames per second: about 15 points.
  EXPECT_NEAR(trail->positionCount(), 16, 1);
  EXPECT_EQ(trail->points().back().position, Vector3(29, 0, 0));
  device.Tick();
  device.Tick();  // standing still adds nothing
  EXPECT_EQ(trail->points().back().position, Vector3(29, 0, 0));
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(EffectsTest, LocalLinePointsFollowTheObjectAndLoopCloses) {
  GameObject* go = GameObject::Create("Laser");
  go->transform()->SetPosition({0, 5, 0});
  auto* line = go->AddComponent<LineRenderer>();
  line->useWorldSpace = false;
  line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
  line->loop = true;
  auto w = line->WorldPositions();
  // Three points plus a copy of the first, which closes the loop.
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[1], Vector3(1, 5, 0));
  EXPECT_EQ(w[3], w[0]);
  line->SetPosition(7, {9, 9, 9});  // out of range: ignored
  EXPECT_EQ(line->GetPosition(7), Vector3::zero());
}

TEST_F(EffectsTest, BlobShadowFadesWithHeightAndUsesTheGroundProbe) {
  GameObject* go = GameObject::Create("Ball");
  auto* s = go->AddComponent<BlobShadow>();
  s->maxHeight = 4;
  BlobShadow::Placement p;
  go->transform()->SetPosition({3, 0, 2});
  ASSERT_TRUE(s->Place(p));
  EXPECT_EQ(p.point, Vector3(3, 0, 2));
  EXPECT_NEAR(p.alpha, s->opacity, 1e-5);
  go->transform()->SetPosition({3, 2, 2});
  ASSERT_TRUE(s->Place(p));
  // Without a probe the ground is at height 0, so a height of 2 out of 4 gives half the opacity,
  // and 5 gives no shadow at all.
  EXPECT_NEAR(p.alpha, s->opacity * 0.5f, 1e-5);
  go->transform()->SetPosition({3, 5, 2});
  EXPECT_FALSE(s->Place(p));
  // Raises the ground to 4, which puts the ball at 5 only 1 above it and back within maxHeight.
  // This comes last because the earlier steps count on ground at 0.
  BlobShadow::SetGroundProbe([](Vector3 from, float, Vector3& point, Vector3& normal) {
    point = {from.x, 4.0f, from.z};
    normal = Vector3::up();
    return true;
  });
  ASSERT_TRUE(s->Place(p));
  EXPECT_EQ(p.point.y, 4.0f);
}

}  // namespace
}  // namespace bf
