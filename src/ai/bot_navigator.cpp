#include "ai/bot_navigator.h"

#include <cmath>

#include "platform/nav/nav_mesh.h"

namespace bf {

namespace {

float FlatDistance(Vector3 a, Vector3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Nothing between `from` and `to` but the mesh.
bool OpenOnMesh(Vector3 from, Vector3 to) {
  NavMeshHit hit;
  return !NavMesh::Raycast(from, to, hit);
}

// The mesh point under or next to `at` (within a metre).
bool Stand(Vector3 at, Vector3& on) {
  NavMeshHit hit;
  if (!NavMesh::IsBuilt() || !NavMesh::SamplePosition(at, hit, 1.0f)) return false;
  on = hit.position;
  return true;
}

// The flat way back onto the mesh from `at`, or zero when it stands on it.
Vector3 WayBack(Vector3 at, Vector3 on) {
  Vector3 back{on.x - at.x, 0.0f, on.z - at.z};
  return back.magnitude() > BotNavigator::OFF_MESH_SLACK ? back.normalized() : Vector3{};
}

}  // namespace

void BotNavigator::SetDestination(Vector3 from, Vector3 to, float now) {
  active_ = true;
  destination_ = to;
  stuckCount_ = 0;
  progressAt_ = from;
  progressTime_ = now;
  stuck_ = false;
  Plan(from, now);
}

Vector3 BotNavigator::BackOntoMesh(Vector3 at, Vector3 walk) {
  Vector3 on;
  if (walk.sqrMagnitude() < 1e-4f || !Stand(at, on)) return walk;
  Vector3 back = WayBack(at, on);
  return back.sqrMagnitude() > 0 ? back * walk.magnitude() : walk;
}

Vector3 BotNavigator::KeepOnMesh(Vector3 at, Vector3 walk) {
  Vector3 from;
  if (walk.sqrMagnitude() < 1e-4f || !Stand(at, from)) return walk;
  if (Vector3 back = WayBack(at, from); back.sqrMagnitude() > 0) return back * walk.magnitude();
  Vector3 dir = walk.normalized();
  if (OpenOnMesh(from, from + dir * EDGE_LOOKAHEAD)) return walk;
  // Slide along the edge: try the two ways along it, the one nearer the wish first.
  Vector3 side{dir.z, 0.0f, -dir.x};
  for (float turn : {45.0f, 90.0f}) {
    float c = std::cos(turn * Mathf::Deg2Rad), s = std::sin(turn * Mathf::Deg2Rad);
    for (float sign : {1.0f, -1.0f}) {
      Vector3 d = dir * c + side * (s * sign);
      if (OpenOnMesh(from, from + d * EDGE_LOOKAHEAD)) return d * (walk.magnitude() * c);
    }
  }
  return {};
}

void BotNavigator::Clear() {
  active_ = false;
  corners_.clear();
  next_ = 0;
  stuck_ = false;
}

void BotNavigator::Plan(Vector3 from, float now) {
  plannedAt_ = now;
  stuck_ = false;
  corners_.clear();
  next_ = 0;
  offMeshEnd_ = false;
  NavMeshPath path;
  if (NavMesh::IsBuilt() && NavMesh::CalculatePath(from, destination_, path) && path.corners.size() >= 2) {
    corners_.assign(path.corners.begin() + 1, path.corners.end());
    // A partial path ends where the mesh does; the destination itself may still be close by.
    if (path.status == NavMeshPathStatus::PathPartial) {
      corners_.push_back(destination_);
      offMeshEnd_ = true;
    }
  } else {
    corners_.push_back(destination_);
    offMeshEnd_ = true;
  }
}

bool BotNavigator::Arrived(Vector3 at) const {
  return active_ && FlatDistance(at, destination_) < ARRIVED && std::fabs(at.y - destination_.y) < 2.0f;
}

void BotNavigator::WatchProgress(Vector3 at, float now) {
  if (FlatDistance(at, progressAt_) > 0.8f) {
    progressAt_ = at;
    progressTime_ = now;
    stuck_ = false;
    return;
  }
  if (now - progressTime_ < STUCK_SECONDS) return;
  stuck_ = true;
  ++stuckCount_;
  progressAt_ = at;
  progressTime_ = now;
}

Vector3 BotNavigator::Steer(Vector3 at, float now) {
  if (!active_ || Arrived(at)) return {};
  if (now - plannedAt_ >= REPLAN_SECONDS || stuck_) Plan(at, now);
  while (next_ + 1 < corners_.size() && FlatDistance(at, corners_[next_]) < CORNER_REACHED) ++next_;
  if (next_ >= corners_.size()) return {};
  WatchProgress(at, now);
  Vector3 d = corners_[next_] - at;
  d.y = 0;
  d = d.normalized();
  // Corners on the mesh are safe to walk to; a destination beyond it may lie past a drop.
  return offMeshEnd_ && next_ + 1 == corners_.size() ? KeepOnMesh(at, d) : d;
}

}  // namespace bf
