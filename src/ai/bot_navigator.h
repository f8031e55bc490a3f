// The way a computer player walks to where it wants to go: a path on the device's navigation
// mesh (a straight line without one), corner after corner, noticing when it makes no headway.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace bf {

class BotNavigator {
 public:
  static constexpr float CORNER_REACHED = 0.6f;  // metres, on the ground plane
  static constexpr float ARRIVED = 1.0f;
  static constexpr float STUCK_SECONDS = 1.2f;
  static constexpr float REPLAN_SECONDS = 2.5f;
  static constexpr float EDGE_LOOKAHEAD = 1.2f;  // metres looked ahead for the mesh's edge

  static constexpr float OFF_MESH_SLACK = 0.3f;  // metres past the mesh's edge a body may stand

  // `walk` (flat, at most unit length) kept on the mesh from `at`: along an edge it would
  // cross (a wall, or a drop off a ledge), or nothing when even that leaves the mesh; back
  // onto the mesh when the bot has already stepped past its edge. Far from the mesh (in a
  // jump) it stays as it is.
  static Vector3 KeepOnMesh(Vector3 at, Vector3 walk);
  // `walk` turned back onto the mesh when the bot stands past its edge (pushed or carried
  // there), as it is otherwise.
  static Vector3 BackOntoMesh(Vector3 at, Vector3 walk);

  // Plans from `from` to `to` (kept as the destination until another is set).
  void SetDestination(Vector3 from, Vector3 to, float now);
  void Clear();
  bool hasDestination() const { return active_; }
  Vector3 destination() const { return destination_; }
  bool Arrived(Vector3 at) const;
  // The flat unit direction to walk in from `at` this frame; zero when arrived or idle.
  Vector3 Steer(Vector3 at, float now);
  // No headway for a while (the bot jumps, then plans again).
  bool stuck() const { return stuck_; }
  int stuckCount() const { return stuckCount_; }
  const std::vector<Vector3>& corners() const { return corners_; }

 private:
  void Plan(Vector3 from, float now);
  void WatchProgress(Vector3 at, float now);

  bool active_ = false;
  bool offMeshEnd_ = false;  // the last corner is the destination beyond the mesh's reach
  Vector3 destination_;
  std::vector<Vector3> corners_;
  size_t next_ = 0;
  float plannedAt_ = 0.0f;
  Vector3 progressAt_;
  float progressTime_ = 0.0f;
  bool stuck_ = false;
  int stuckCount_ = 0;
};

}  // namespace bf
