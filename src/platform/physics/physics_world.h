#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/math/vec3.h"
#include "platform/scene/service.h"

namespace roam::platform {

class Collider;
class Object;
class RigidBody;
class World;

namespace detail {
class PhysicsScene;
}

// Whether a query reports trigger colliders. UseGlobal follows
// PhysicsWorld::SetQueriesHitTriggers (off by default).
enum class QueryTriggers { UseGlobal, Ignore, Collide };

// Layer masks: bit n selects layer n. Mask 9 selects layers 0 and 3.
constexpr std::uint32_t kAllLayers = 0xffffffffu;
constexpr int kIgnoreRaycastLayer = 2;
// What a ray cast hits unless told otherwise: every layer but "Ignore Raycast".
constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;  // from the ray's origin
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;  // the collider's body, if any
  // The hit collider's object, or its rigid body's object when it has one.
  Object* object = nullptr;
};

// The physics of a world, on Bullet. Created on first use (`PhysicsWorld::Of(world)` or
// `world.GetService<PhysicsWorld>()`), driven by the frame: each fixed step it first puts
// moved and changed objects into the simulation, simulates the step in equal substeps,
// writes the bodies' poses back into their transforms, and then calls
// OnCollisionBegin/Stay/End and OnTriggerEnter/Stay/Leave. A step takes as many substeps
// as its fastest awake body needs to move at most 8 cm in each (so fast bodies neither sink
// into the ground nor pass through walls), and every substep while a body runs on wheels;
// no substep is shorter than MaxSubstepLength. Bodies with `continuousCollision` are also
// stopped where they first touch something within a substep.
//
// Contacts and trigger overlaps between sides that all rest (sleeping bodies, colliders
// without a body) report no Stay, as in common engines: they hold as they were, without
// End or Leave, until one side wakes.
//
// The same world and inputs give the same result on the same build.
//
// Queries see the colliders as placed at the last physics step, plus colliders added
// since; a ray starting inside a collider does not hit that collider.
class PhysicsWorld : public Service {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(World& world);

  // m/s²; starts from the setting "physics.gravity", default (0, −9.81, 0).
  Vec3 Gravity() const;
  void SetGravity(Vec3 gravity);

  // The layer collision matrix (symmetric, every pair on by default): colliders on layers
  // a and b meet only while SetLayerCollision(a, b, true). Wheel rays follow the row of the
  // wheel object's layer. A rigid body's contacts use the layer of the body's object.
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;
  // The layers layer `layer` meets, as a mask.
  std::uint32_t LayerCollisionMask(int layer) const;

  void SetQueriesHitTriggers(bool hit);
  bool QueriesHitTriggers() const;

  // The shortest substep: by default a 0.02 s step runs as at most 4 substeps of 0.005 s.
  void SetMaxSubstepLength(float seconds);
  float MaxSubstepLength() const;

  // The first collider along the ray within maxDistance.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(),
               std::uint32_t layerMask = kDefaultRaycastLayers,
               QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  bool Raycast(Vec3 origin, Vec3 direction,
               float maxDistance = std::numeric_limits<float>::infinity(),
               std::uint32_t layerMask = kDefaultRaycastLayers,
               QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  // The first collider between two points.
  bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit,
                std::uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  bool Linecast(Vec3 start, Vec3 end, std::uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  // Every collider along the ray (each once, nearest first).
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     std::uint32_t layerMask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  // Colliders touching or inside the sphere (exact shapes), in creation order.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                       std::uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  // Colliders touching the body's solid shapes where its object stands now (exact shapes),
  // its own colliders left out, in creation order: whether a place is free for a body just
  // put there, before any step has moved it.
  std::vector<Collider*> OverlapBody(const RigidBody& body, std::uint32_t layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal) const;

  // World-space triangles (three indices each, appended to the vectors) of every live
  // non-trigger collider on a layer in `layerMask` that has no rigid body or a kinematic
  // one: boxes, meshes and height fields as they are, spheres and capsules as their
  // bounding boxes, a plane as a 2 km square around its origin. For the navigation mesh.
  void CollectStaticTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices,
                              std::uint32_t layerMask = 0xffffffff) const;

  // How far this frame has come from the last step toward the next, 0..1, for drawing
  // interpolated bodies.
  float InterpolationAlpha() const;
  // Physics steps run so far.
  long long StepCount() const;

  // Frame hooks (Service).
  void PhysicsStep(float dt) override;
  void SceneUnloading() override;
  void SceneLoaded() override;

  detail::PhysicsScene& scene() const { return *scene_; }

 private:
  std::unique_ptr<detail::PhysicsScene> scene_;
};

}  // namespace roam::platform
