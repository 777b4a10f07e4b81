/*
 * Forwards a world's physics interface to the one PhysicsScene it owns, adding range checks and
 * small conversions on the way. Settings are written straight into the scene's fields, queries run
 * in the scene itself, and the frame hooks pass on steps and scene changes. Layer numbers outside
 * 0..31 are turned away here, before they can index the mask table or shift by too much.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/physics_scene.h"
#include "platform/scene/world.h"

namespace roam::platform {

PhysicsWorld::PhysicsWorld(World& world) : scene_(std::make_unique<detail::PhysicsScene>(world)) {}

// Defaulted here, where PhysicsScene is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& world) {
  return world.GetService<PhysicsWorld>();
}

Vec3 PhysicsWorld::Gravity() const {
  return scene_->gravity;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
  scene_->gravity = gravity;
}

// Keeps the matrix symmetric by writing bit b of row a and bit a of row b. Turning off layers 0
// and 3 clears the value 8 in row 0 and the value 1 in row 3.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto& masks = scene_->layerMasks;
  const std::uint32_t before = masks[static_cast<std::size_t>(a)];
  auto set = [&masks, collide](int row, int column) {
    auto& mask = masks[static_cast<std::size_t>(row)];
    if (collide) {
      mask |= 1u << column;
    } else {
      mask &= ~(1u << column);
    }
  };
  set(a, b);
  set(b, a);
  // Row a alone shows whether the pair changed, as the matrix is symmetric. Repeating a setting
  // leaves the scene undisturbed.
  if (masks[static_cast<std::size_t>(a)] != before) scene_->LayersChanged();
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (scene_->layerMasks[static_cast<std::size_t>(a)] >> b) & 1u;
}

std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
  if (layer < 0 || layer > 31) return 0;
  return scene_->layerMasks[static_cast<std::size_t>(layer)];
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
  scene_->queriesHitTriggers = hit;
}

bool PhysicsWorld::QueriesHitTriggers() const {
  return scene_->queriesHitTriggers;
}

void PhysicsWorld::SetMaxSubstepLength(float seconds) {
  // Zero, negative and NaN lengths fail this test and leave the old value in place.
  if (seconds > 0) scene_->maxSubstep = seconds;
}

float PhysicsWorld::MaxSubstepLength() const {
  return scene_->maxSubstep;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers) const {
  return scene_->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                           QueryTriggers triggers) const {
  return scene_->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool PhysicsWorld::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, std::uint32_t layerMask,
                            QueryTriggers triggers) const {
  const Vec3 d = end - start;
  const float length = d.Magnitude();
  // The negated test refuses a NaN length as well as zero, which would give no direction to divide
  // out.
  if (!(length > 0)) return false;
  // With a unit direction, the length as the limit ends the ray at the second point: (0, 0, 0) to
  // (0, 0, 4) casts along (0, 0, 1) for 4.
  return scene_->Raycast(start, d / length, length, layerMask, triggers, &hit);
}

bool PhysicsWorld::Linecast(Vec3 start, Vec3 end, std::uint32_t layerMask,
                            QueryTriggers triggers) const {
  const Vec3 d = end - start;
  const float length = d.Magnitude();
  if (!(length > 0)) return false;
  return scene_->Raycast(start, d / length, length, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask,
                                                 QueryTriggers triggers) const {
  return scene_->RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius,
                                                   std::uint32_t layerMask,
                                                   QueryTriggers triggers) const {
  return scene_->OverlapSphere(center, radius, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBody(const RigidBody& body, std::uint32_t layerMask,
                                                 QueryTriggers triggers) const {
  return scene_->OverlapBody(body, layerMask, triggers);
}

void PhysicsWorld::CollectStaticTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices,
                                          std::uint32_t layerMask) const {
  scene_->CollectStaticTriangles(vertices, indices, layerMask);
}

float PhysicsWorld::InterpolationAlpha() const {
  const double ahead = scene_->world().Time() - scene_->simulatedTime;
  // With no positive step length there is nothing to divide by; 1 selects a body's latest pose.
  if (!(scene_->lastStep > 0)) return 1;
  // Being 0.005 s ahead after a 0.02 s step gives 0.25. The clamp keeps drawn poses between the
  // last two.
  return static_cast<float>(std::clamp(ahead / scene_->lastStep, 0.0, 1.0));
}

long long PhysicsWorld::StepCount() const {
  return scene_->stepCount;
}

void PhysicsWorld::PhysicsStep(float dt) {
  scene_->Step(dt);
}

void PhysicsWorld::SceneUnloading() {
  scene_->BeginUnload();
}

void PhysicsWorld::SceneLoaded() {
  scene_->EndUnload();
}

}  // namespace roam::platform
