/*
 * Checks how local and world poses turn into each other through a hierarchy of transforms. Poses
 * are set on one object and read on another below it, so each expected value can be worked out by
 * hand from scale, then rotation, then position. The rotation test needs no device; the others
 * create their objects inside a device scope.
 */
#include <gtest/gtest.h>

#include "platform/core/device.h"

namespace bf {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transforms, ChildFollowsParentAndKeepsWorldPoseWhenAsked) {
  Device device;
  Device::Scope s(device);
  GameObject* parent = GameObject::Create("p");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  GameObject* child = GameObject::Create("c");
  child->transform()->SetPosition({10, 0, 5});

  // With true the world pose stays and the local one is recomputed.
  child->transform()->SetParent(parent->transform(), true);
  ExpectNear(child->transform()->position(), {10, 0, 5});
  // The world offset from the parent is (0, 0, 5). Under yaw 90 the parent's local x points along
  // world -z, so that offset is -5 on local x.
  ExpectNear(child->transform()->localPosition(), {-5, 0, 0});

  parent->transform()->SetPosition({0, 0, 0});
  ExpectNear(child->transform()->position(), {0, 0, 5});

  GameObject* other = GameObject::Create("o");
  other->transform()->SetLocalPosition({1, 1, 1});
  other->transform()->SetParent(parent->transform(), false);
  // With false the local values stay as they were, and the world pose follows from the new parent.
  ExpectNear(other->transform()->localPosition(), {1, 1, 1});
  EXPECT_EQ(parent->transform()->Find("o"), other->transform());
}

TEST(Transforms, RotationConventionsMatchTheEngine) {
  // Yaw 90 turns forward (Z) into right (X); pitch 90 turns forward into down.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
  // The angles are all within 0 to 360 and must come back in that range: 350 as 350, not -10.
  for (Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 5, 0}, Vector3{0, 270, 45}}) {
    Vector3 back = Quaternion::Euler(e).eulerAngles();
    ExpectNear(back, e, 1e-2f);
  }
  // The short way from 350 to 10 crosses zero, giving 20 rather than -340.
  EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0)), 20, 1e-2f);
}

TEST(Transforms, PointsRoundTripThroughScaledHierarchy) {
  Device device;
  Device::Scope s(device);
  GameObject* a = GameObject::Create("a");
  // Unequal scales combined with a rotation expose a wrong order of steps, which a uniform scale
  // could hide.
  a->transform()->SetLocalScale({2, 3, 4});
  a->transform()->SetLocalRotation(Quaternion::Euler(30, 40, 50));
  a->transform()->SetLocalPosition({1, -2, 3});
  GameObject* b = GameObject::Create("b", a->transform());
  b->transform()->SetLocalPosition({0.5f, 0.25f, -1});
  Vector3 p{3, 4, 5};
  ExpectNear(b->transform()->InverseTransformPoint(b->transform()->TransformPoint(p)), p);
  // The matrix and the direct method must agree on the same point.
  ExpectNear(b->transform()->localToWorldMatrix().MultiplyPoint(p), b->transform()->TransformPoint(p));
}

// World poses are remembered between changes: every change above a transform must reach it,
// however deep, whether it was read in between or not, and a flat (zero) scale still maps back.
TEST(Transforms, RememberedWorldPosesFollowEveryChangeAbove) {
  Device device;
  Device::Scope s(device);
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root->transform());
  GameObject* leaf = GameObject::Create("leaf", mid->transform());
  mid->transform()->SetLocalPosition({0, 1, 0});
  leaf->transform()->SetLocalPosition({0, 0, 2});
  ExpectNear(leaf->transform()->position(), {0, 1, 2});

  root->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));  // read before: now stale
  // The unrotated offset (0, 1, 2) is turned by yaw 90, which moves z 2 onto x.
  ExpectNear(leaf->transform()->position(), {2, 1, 0});
  ExpectNear(leaf->transform()->forward(), {1, 0, 0});
  root->transform()->SetLocalPosition({5, 0, 0});
  mid->transform()->SetLocalScale({2, 2, 2});  // two changes, nothing read in between
  // The leaf's z 2 is doubled to 4, mid adds y 1, the root's yaw gives (4, 1, 0), and its position
  // adds 5 on x.
  ExpectNear(leaf->transform()->position(), {9, 1, 0});
  ExpectNear(leaf->transform()->InverseTransformPoint({9, 1, 0}), {0, 0, 0});

  GameObject* other = GameObject::Create("other");
  other->transform()->SetLocalPosition({0, 10, 0});
  leaf->transform()->SetParent(other->transform(), false);
  ExpectNear(leaf->transform()->position(), {0, 10, 2});
  other->transform()->SetLocalPosition({0, 20, 0});
  ExpectNear(leaf->transform()->position(), {0, 20, 2});

  other->transform()->SetLocalScale({1, 0, 1});
  // Taking off the parent's position leaves (0, 5, 3). The y part has no inverse under scale 0 and
  // becomes 0; z 3 less the leaf's own 2 is 1.
  ExpectNear(leaf->transform()->InverseTransformPoint({0, 25, 3}), {0, 0, 1});
  ExpectNear(leaf->transform()->position(), {0, 20, 2});
}

}  // namespace
}  // namespace bf
