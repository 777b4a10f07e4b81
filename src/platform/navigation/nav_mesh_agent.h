#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/vec3.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/scene/component.h"

namespace roam::platform {

// Walks its own object over the navigation mesh toward a destination. Each frame it
// accelerates along its path up to `speed`, turns toward the next corner by at most
// `angularSpeed` degrees per second (so its heading can be read by whoever follows it) and
// stops within `stoppingDistance` of the end. When its owner moves its object, the agent
// notices: a small move over the surface it follows, keeping its path; after a larger one
// it re-attaches to the mesh where it was put and plans again from there.
//
// The agent's heading is its own: it is taken from the object when the agent is enabled or
// warped, and afterwards written to the object (updateRotation) but never read back, so an
// owner that copies the heading onto a parent does not turn the agent twice.
class NavMeshAgent : public Component {
  ROAM_COMPONENT(NavMeshAgent)

 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  float speed = 3.5f;          // m/s, the fastest it walks
  float angularSpeed = 120;    // deg/s, the fastest it turns
  float acceleration = 8;      // m/s², both speeding up and braking
  float stoppingDistance = 0;  // m, how far short of the destination it stops
  float baseOffset = 0;        // m, height of the object above the mesh surface
  bool autoBraking = true;     // slow down so as to stop at the destination
  bool isStopped = false;      // brake and stand, keeping the path
  bool updatePosition = true;  // move the object (else only the simulated position moves)
  bool updateRotation = true;  // turn the object to the heading

  // Plans a path to the mesh point nearest `target`. False when the agent is off the mesh
  // (the destination is kept and planned once it is on) or no path exists.
  bool SetDestination(Vec3 target);
  // The end of the current path (the reachable mesh point nearest what was asked), or the
  // requested point while there is no path.
  Vec3 Destination() const;
  void ResetPath();
  // Puts the agent at the mesh point nearest `position`, facing as its object does, and
  // plans again if it has a destination. False when no mesh is near.
  bool Warp(Vec3 position);

  bool IsOnNavMesh() const;
  bool HasPath() const;
  NavPathStatus PathStatus() const;
  // Along the remaining corners, from the agent's position to the end of the path; 0
  // without a path.
  float RemainingDistance() const;
  Vec3 Velocity() const;
  Vec3 DesiredVelocity() const;
  // The next corner of the path (the destination on the last leg).
  Vec3 SteeringTarget() const;
  // The remaining corners, the first being the next one.
  const std::vector<Vec3>& Corners() const;
  // Where the agent stands on the mesh (its object's position when updatePosition is on).
  Vec3 NextPosition() const;
  // The agent's heading as a yaw in degrees, [0, 360).
  float Heading() const;

  void Reflect(Reflector& reflector) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  struct State;

  NavMesh* CurrentMesh();
  bool Attach(NavMesh& mesh, Vec3 objectPosition);
  bool Follow(NavMesh& mesh);
  bool Plan(NavMesh& mesh);
  void Step(NavMesh& mesh, float dt);
  void RefreshCorners(NavMesh& mesh);
  void WriteTransform();
  Vec3 ObjectFeet() const;

  std::unique_ptr<State> state_;
};

}  // namespace roam::platform
