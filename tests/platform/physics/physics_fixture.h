// A small device with a physics world and builders for test scenes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace bf {

// Records every trigger and collision callback its object receives.
class ContactRecorder : public Component {
 public:
  void OnTriggerEnter(Collider* other) override { log.push_back("enter " + other->gameObject()->name()); }
  void OnTriggerExit(Collider* other) override { log.push_back("exit " + other->gameObject()->name()); }
  void OnCollisionEnter(const Collision& c) override {
    log.push_back("hit " + c.gameObject()->name());
    last = c;
  }
  void OnCollisionExit(const Collision& c) override { log.push_back("left " + c.gameObject()->name()); }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }
  std::vector<std::string> log;
  Collision last;
};

class PhysicsTest : public ::testing::Test {
 protected:
  Device device;
  Device::Scope scope{device};
  PhysicsWorld& world = PhysicsWorld::Current();

  GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, int layer = 0, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>(size)->SetIsTrigger(trigger);
    return go;
  }
  GameObject* Ground(float size = 40.0f) { return Box("ground", {0, -0.5f, 0}, {size, 1, size}); }
  // A tilted slab whose top surface passes through `top` and climbs along +z at `deg` degrees.
  GameObject* Ramp(const std::string& name, Vector3 top, float deg) {
    GameObject* go = Box(name, {}, {6, 1, 12});
    go->transform()->SetRotation(Quaternion::Euler(-deg, 0, 0));
    go->transform()->SetPosition(top - go->transform()->up() * 0.5f);
    return go;
  }
  GameObject* Ball(const std::string& name, Vector3 pos, float radius = 0.5f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<SphereCollider>(radius);
    go->AddComponent<Rigidbody>();
    return go;
  }
  CharacterController* Capsule(const std::string& name, Vector3 feet) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(feet);
    auto* cc = go->AddComponent<CharacterController>();
    cc->SetCenter({0, 1, 0});
    return cc;
  }
  // One fixed step per frame.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) device.Tick(0.02f);
  }
  // Moves the capsule by `perFrame` plus gravity for `frames` frames, like a character motor.
  void Walk(CharacterController* cc, Vector3 perSecond, int frames) {
    float fall = 0;
    for (int i = 0; i < frames; ++i) {
      fall = cc->isGrounded() ? -1.0f : fall - 20.0f * 0.02f;
      cc->Move((perSecond + Vector3(0, fall, 0)) * 0.02f);
      device.Tick(0.02f);
    }
  }
};

}  // namespace bf
