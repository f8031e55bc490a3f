// Path following on the device's navigation mesh: given a destination, the agent finds a path
// on its next frame and walks its object along it every frame, accelerating, braking and
// turning towards where it goes, staying on the mesh surface.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/nav/nav_mesh.h"

namespace bf {

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;           // units per second
  float angularSpeed = 120.0f;  // degrees per second
  float acceleration = 8.0f;    // units per second squared
  float stoppingDistance = 0.0f;
  bool autoBraking = true;  // slow down to stop at the destination
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0.0f;  // the object's origin above the mesh surface
  bool updatePosition = true;
  bool updateRotation = true;
  // Halts movement along the current path (the path is kept).
  bool isStopped = false;

  // Asks for a path to `target`; it is found on the agent's next frame (pathPending until
  // then). False (and a log line) when the agent is not on the navigation mesh.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  void Stop() { isStopped = true; }
  void Resume() { isStopped = false; }
  // Drops the path; the agent slows to a stop.
  void ResetPath();
  // Moves the agent to the mesh point nearest `position` at once, dropping its path.
  bool Warp(Vector3 position);
  // A path from where the agent stands, without following it.
  bool CalculatePath(Vector3 target, NavMeshPath& path) const;

  bool isOnNavMesh() const { return location_.valid(); }
  bool pathPending() const { return pathPending_; }
  bool hasPath() const { return !path_.corners.empty(); }
  NavMeshPathStatus pathStatus() const { return path_.status; }
  const NavMeshPath& path() const { return path_; }
  // Along the path to its end; infinity while a path is pending, 0 without a path.
  float remainingDistance() const;
  Vector3 velocity() const { return velocity_; }
  Vector3 steeringTarget() const;
  // Where the agent stands on the mesh (the object sits baseOffset above it).
  Vector3 nextPosition() const { return location_.position; }

  void OnEnable() override;
  void Update() override;
  // One movement step of `dt` seconds (the per-frame hook calls it with the frame time).
  void Step(float dt);

 private:
  bool Place(Vector3 position);
  bool FollowMesh();
  void FindPath();
  float DesiredSpeed() const;
  void Walk(float distance);
  void Face(Vector3 direction, float dt);
  void WriteTransform();

  NavMeshLocation location_;
  int meshVersion_ = -1;
  Vector3 written_;  // the position last given to the transform
  Vector3 destination_;
  bool pathPending_ = false;
  NavMeshPath path_;
  size_t corner_ = 0;  // the corner walked to
  float currentSpeed_ = 0.0f;
  Vector3 velocity_;
};

}  // namespace bf
