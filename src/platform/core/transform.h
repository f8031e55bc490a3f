// Position, rotation and scale of a scene object, relative to its parent.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bf {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  GameObject* gameObject() const { return gameObject_; }

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

  Vector3 TransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 TransformVector(Vector3 v) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }
  Vector3 InverseTransformVector(Vector3 v) const;
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
    LookAt(target.position(), worldUp);
  }
  void Rotate(Vector3 eulerDeg, Space space = Space::Self);
  void Rotate(Vector3 axis, float deg, Space space = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float deg);
  void Translate(Vector3 delta, Space space = Space::Self);

  Transform* parent() const { return parent_; }
  // Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(i); }
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name, or a path "a/b/c".
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void DetachChildren();

  // Changes whenever this transform or an ancestor has been set since it was last asked for;
  // cheap change detection.
  unsigned version() const;

 private:
  friend class World;
  void Touch() { MarkWorldStale(); }
  // The world pose is kept from the last time it was asked for until this transform or an
  // ancestor changes. A stale transform's descendants are all stale too, so marking stops at
  // the first one already stale.
  void MarkWorldStale();
  const Transform& World() const;
  const Matrix4x4& WorldToLocal() const;
  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  mutable unsigned worldVersion_ = 0;
  mutable bool worldStale_ = true;
  mutable bool inverseStale_ = true;
  // No zero scale on the way up. A flat space maps points back by the chain instead: it sends
  // them to zero along the flat axis, where a matrix inverse has no answer.
  mutable bool invertible_ = true;
  mutable Quaternion worldRotation_{};
  mutable Matrix4x4 localToWorld_{};
  mutable Matrix4x4 worldToLocal_{};
};

}  // namespace bf
