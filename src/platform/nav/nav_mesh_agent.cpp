/*
 * Walks an object along the navigation mesh. SetDestination only records the target. Each Step
 * then checks that the agent still has a place on the mesh, finds a waiting path, adjusts the
 * speed, walks from corner to corner and writes the result to the transform. The position on the
 * mesh is kept apart from the object's own, and a version number shows when the mesh was replaced.
 */
#include "platform/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace bf {
namespace {
constexpr float kCornerReached = 0.01f;

float FlatDistance(Vector3 a, Vector3 b) {
  a.y = b.y;
  return Vector3::Distance(a, b);
}
}  // namespace

// Looks below the object by baseOffset, which WriteTransform adds back. With radius 0.5 and height
// 2 the search reaches 1 unit sideways and 2 up and down.
bool NavMeshAgent::Place(Vector3 position) {
  meshVersion_ = NavMesh::version();
  location_ = NavMesh::FindNearest(
      position - Vector3::up() * baseOffset,
      {std::max(radius, 0.5f) * 2.0f, std::max(height, 1.0f), std::max(radius, 0.5f) * 2.0f});
  return location_.valid();
}

// Keeps the agent's mesh position in step with its object, which others may move, and with
// rebuilds of the mesh.
bool NavMeshAgent::FollowMesh() {
  Vector3 pos = transform()->position();
  // The agent keeps in written_ the position it last set or accepted, so a difference means
  // something else moved the object.
  if (meshVersion_ != NavMesh::version() || !location_.valid() || pos != written_) {
    written_ = pos;
    if (!Place(pos)) {
      path_.Clear();
      return false;
    }
  }
  return true;
}

void NavMeshAgent::OnEnable() {
  written_ = transform()->position();
  if (!Place(written_))
    Log::Warn("navigation agent '" + name() + "' is not close enough to the navigation mesh");
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!isActiveAndEnabled() || !FollowMesh()) {
    Log::Warn("SetDestination needs an active agent placed on the navigation mesh ('" + name() + "')");
    return false;
  }
  destination_ = target;
  pathPending_ = true;
  return true;
}

void NavMeshAgent::ResetPath() {
  path_.Clear();
  pathPending_ = false;
  corner_ = 0;
}

bool NavMeshAgent::Warp(Vector3 position) {
  ResetPath();
  currentSpeed_ = 0.0f;
  velocity_ = {};
  if (!Place(position)) return false;
  WriteTransform();
  return true;
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) const {
  path.Clear();
  return location_.valid() && NavMesh::CalculatePath(location_.position, target, path);
}

float NavMeshAgent::remainingDistance() const {
  // Infinity rather than 0, so a caller waiting for arrival does not take a path not yet found for
  // one already walked.
  if (pathPending_) return Mathf::Infinity;
  if (corner_ >= path_.corners.size()) return 0.0f;
  float d = Vector3::Distance(location_.position, path_.corners[corner_]);
  for (size_t i = corner_ + 1; i < path_.corners.size(); ++i)
    d += Vector3::Distance(path_.corners[i - 1], path_.corners[i]);
  return d;
}

Vector3 NavMeshAgent::steeringTarget() const {
  return corner_ < path_.corners.size() ? path_.corners[corner_] : location_.position;
}

void NavMeshAgent::FindPath() {
  pathPending_ = false;
  corner_ = 0;
  if (!NavMesh::CalculatePath(location_.position, destination_, path_)) return;
  // Corner 0 is the start itself, so walking begins towards corner 1.
  corner_ = path_.corners.size() > 1 ? 1 : 0;
}

float NavMeshAgent::DesiredSpeed() const {
  if (isStopped || !hasPath()) return 0.0f;
  float left = remainingDistance() - stoppingDistance;
  if (left <= 0.0f) return 0.0f;
  if (!autoBraking || acceleration <= 0.0f) return speed;
  // The highest speed from which braking still ends at the stopping point: with acceleration 8 and
  // 1 unit left, sqrt(2 * 8 * 1) = 4.
  return std::min(speed, std::sqrt(2.0f * acceleration * left));
}

// Moves `distance` along the path, corner after corner, staying on the mesh.
void NavMeshAgent::Walk(float distance) {
  while (distance > 0.0f && corner_ < path_.corners.size()) {
    Vector3 target = path_.corners[corner_];
    float toCorner = FlatDistance(location_.position, target);
    float step = std::min(distance, toCorner);
    Vector3 dir = target - location_.position;
    dir.y = 0;
    // Distances are flat and the goal keeps the current height, as the mesh supplies y. With 1.5
    // to walk and a corner 1 away, the first pass uses 1 and the next spends 0.5 towards the
    // following corner.
    Vector3 goal = toCorner > 0 ? location_.position + dir * (step / toCorner) : target;
    NavMeshLocation moved = NavMesh::MoveAlongSurface(location_, goal);
    if (!moved.valid()) return;
    float done = FlatDistance(location_.position, moved.position);
    location_ = moved;
    distance -= step;
    if (FlatDistance(location_.position, target) <= kCornerReached) {
      ++corner_;
    } else if (done + 1e-4f < step) {
      return;  // pushed against an edge
    }
  }
}

void NavMeshAgent::Face(Vector3 direction, float dt) {
  direction.y = 0;
  if (!updateRotation || direction.sqrMagnitude() < 1e-8f) return;
  Quaternion want = Quaternion::LookRotation(direction.normalized());
  transform()->SetRotation(Quaternion::RotateTowards(transform()->rotation(), want, angularSpeed * dt));
}

void NavMeshAgent::WriteTransform() {
  // With updatePosition off, written_ stays as it was too, so FollowMesh does not mistake the gap
  // between object and mesh position for an outside move.
  if (!updatePosition) return;
  written_ = location_.position + Vector3::up() * baseOffset;
  transform()->SetPosition(written_);
}

void NavMeshAgent::Update() { Step(Time::deltaTime()); }

void NavMeshAgent::Step(float dt) {
  if (!FollowMesh()) return;
  if (pathPending_) FindPath();
  float want = DesiredSpeed();
  currentSpeed_ = acceleration > 0.0f ? Mathf::MoveTowards(currentSpeed_, want, acceleration * dt) : want;
  if (!hasPath()) currentSpeed_ = 0.0f;
  Vector3 before = location_.position;
  // Taken before Walk, which may finish the path and leave no direction to face.
  Vector3 heading = steeringTarget() - before;
  if (currentSpeed_ > 0.0f) Walk(currentSpeed_ * dt);
  velocity_ = dt > 0.0f ? (location_.position - before) / dt : Vector3::zero();
  if (corner_ >= path_.corners.size() && hasPath()) {  // arrived
    path_.corners.clear();
    corner_ = 0;
    currentSpeed_ = 0.0f;
    velocity_ = {};
  }
  Face(heading, dt);
  WriteTransform();
}

}  // namespace bf
