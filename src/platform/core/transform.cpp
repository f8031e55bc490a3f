/*
 * Stores a local pose and works out the world pose only when asked. Setters write local fields and
 * mark this transform and its descendants stale; World() then rebuilds the cached matrix and
 * rotation down from the nearest fresh ancestor. World-space setters convert their input into the
 * parent's space and end in the local setters. SetParent changes both ends of the parent link, so
 * the two must be edited together.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <sstream>

#include "platform/core/game_object.h"

namespace bf {

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(Quaternion q) {
  // Kept at unit length so that repeated products do not drift.
  localRotation_ = q.normalized();
  Touch();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  Touch();
}

// A scale this close to zero flattens its axis.
static bool Flat(float scale) { return std::fabs(scale) < 1e-12f; }

void Transform::MarkWorldStale() {
  // World() refreshes the ancestors before itself, so a fresh child cannot sit under a stale
  // parent and stopping here misses nobody.
  if (worldStale_) return;
  worldStale_ = inverseStale_ = true;
  for (Transform* child : children_) child->MarkWorldStale();
}

const Transform& Transform::World() const {
  if (!worldStale_) return *this;
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  bool flat = Flat(localScale_.x) || Flat(localScale_.y) || Flat(localScale_.z);
  if (parent_) {
    const Transform& up = parent_->World();
    // Composed apart from the matrix, so uneven scales above do not skew the rotation.
    worldRotation_ = up.worldRotation_ * localRotation_;
    localToWorld_ = up.localToWorld_ * local;
    invertible_ = up.invertible_ && !flat;
  } else {
    worldRotation_ = localRotation_;
    localToWorld_ = local;
    invertible_ = !flat;
  }
  // One counter serves all transforms, so two of them do not share a stamp until it wraps.
  static unsigned worldVersions = 0;
  worldVersion_ = ++worldVersions;
  worldStale_ = false;
  // The inverse is left for WorldToLocal to compute, as many poses are never mapped back.
  inverseStale_ = true;
  return *this;
}

const Matrix4x4& Transform::WorldToLocal() const {
  const Transform& w = World();
  if (inverseStale_) {
    worldToLocal_ = w.localToWorld_.Inverse();
    inverseStale_ = false;
  }
  return worldToLocal_;
}

Vector3 Transform::position() const {
  // A root's local position is its world position, so no matrix is needed.
  if (!parent_) return localPosition_;
  const Matrix4x4& m = World().localToWorld_;
  return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}

Quaternion Transform::rotation() const { return World().worldRotation_; }

Vector3 Transform::lossyScale() const {
  // Multiplies axis by axis and ignores rotation between levels: a parent of (2, 1, 1) over a
  // child of (3, 1, 1) gives (6, 1, 1) even if the child is turned.
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Putting back the world position just read keeps the local one exactly (mapping it back
// through the parent would move it by rounding, a little every frame); it still counts as set.
void Transform::SetPosition(Vector3 p) {
  if (parent_ && p == position()) {
    Touch();
    return;
  }
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
  // Solves parent * local = q for the local rotation.
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 p) const { return World().localToWorld_.MultiplyPoint3x4(p); }

Vector3 Transform::TransformVector(Vector3 v) const { return World().localToWorld_.MultiplyVector(v); }

static Vector3 SafeDivide(Vector3 v, Vector3 s) {
  // A flat axis gives 0 instead of infinity: (4, 6, 5) over (2, 3, 0) is (2, 2, 0).
  auto d = [](float a, float b) { return Flat(b) ? 0.0f : a / b; };
  return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  if (World().invertible_) return WorldToLocal().MultiplyPoint3x4(p);
  // Undoes one level at a time, outermost first: the parent maps the point into its space, then
  // this transform takes off its own position, rotation and scale.
  Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  return SafeDivide(localRotation_.Inverse() * (local - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
  if (World().invertible_) return WorldToLocal().MultiplyVector(v);
  // A vector is a difference of points, so no position is taken off.
  Vector3 local = parent_ ? parent_->InverseTransformVector(v) : v;
  return SafeDivide(localRotation_.Inverse() * local, localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const { return World().localToWorld_; }

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  Vector3 dir = worldTarget - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
  Quaternion q = Quaternion::Euler(eulerDeg);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float deg, Space space) {
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(deg, axis));
  } else {
    SetRotation(Quaternion::AngleAxis(deg, axis) * rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float deg) {
  Quaternion q = Quaternion::AngleAxis(deg, axis);
  // Swings the offset from the pivot: around (1, 0, 0), an object at (3, 0, 0) turned 180 degrees
  // about y lands at (-1, 0, 0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::Translate(Vector3 delta, Space space) {
  // TransformDirection only rotates, so the distance moved does not depend on the object's scale.
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // Read before the link changes, because these getters go through the old parent.
  Vector3 pos = position();
  Quaternion rot = rotation();
  Vector3 scale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  // Must come before SetPosition, which compares its argument with position(): a cached pose from
  // the old parent would match, and the old local position would be kept.
  MarkWorldStale();
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    localScale_ = parent_ ? SafeDivide(scale, parent_->lossyScale()) : scale;
  }
  Touch();
  gameObject_->OnParentChanged();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::Find(const std::string& path) const {
  std::stringstream ss(path);
  std::string part;
  const Transform* cur = this;
  // An empty path has no parts and returns this transform. Each part follows the first child of
  // that name and does not go back to try a namesake.
  while (std::getline(ss, part, '/')) {
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
  // Starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  // Taken out first, so the index counts among the other siblings: moving a to 1 in [a, b, c]
  // gives [b, a, c].
  std::erase(sib, this);
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
  // SetParent erases from children_, so the loop needs its own copy.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

// A fresh stamp each time the world pose is worked out again, which happens exactly when this
// transform or one above it has been set since the last look.
unsigned Transform::version() const {
  World();
  return worldVersion_;
}

}  // namespace bf
