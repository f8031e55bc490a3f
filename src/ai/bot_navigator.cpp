#include "ai/bot_navigator.h"

#include "platform/nav/nav_mesh.h"

namespace bf {

namespace {

float FlatDistance(Vector3 a, Vector3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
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
  NavMeshPath path;
  if (NavMesh::IsBuilt() && NavMesh::CalculatePath(from, destination_, path) && path.corners.size() >= 2) {
    corners_.assign(path.corners.begin() + 1, path.corners.end());
    // A partial path ends where the mesh does; the destination itself may still be close by.
    if (path.status == NavMeshPathStatus::PathPartial) corners_.push_back(destination_);
  } else {
    corners_.push_back(destination_);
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
  return d.normalized();
}

}  // namespace bf
