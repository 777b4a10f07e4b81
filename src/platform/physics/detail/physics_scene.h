#pragma once

// The Bullet side of the physics. Only the physics .cpp files include this header.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/physics/collision.h"
#include "platform/physics/detail/shape_desc.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/transform.h"

namespace roam::platform {
class CharacterJoint;
class Collider;
class RigidBody;
class WheelCollider;
class World;
}  // namespace roam::platform

namespace roam::platform::detail {

inline btVector3 ToBt(Vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
  return Vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion ToBt(Quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
  return Quat(static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
              static_cast<float>(q.w()));
}
inline btTransform ToBt(Vec3 p, Quat q) {
  return btTransform(ToBt(q), ToBt(p));
}
inline btTransform Translation(const btVector3& v) {
  return btTransform(btQuaternion::getIdentity(), v);
}
inline Vec3 Abs(Vec3 v) {
  return Vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

// What a Bullet collision object stands for (its user index says which pointer is set).
enum class ObjectKind { Body = 1, Collider = 2 };

struct BodyRecord;
class PhysicsScene;

// A collider as the simulation has it. It watches its object's transform, and its collider
// tells it of new settings: either puts it on the scene's list of colliders to look at again
// at the next step, so one that nothing touches is not looked at.
struct ColliderRecord final : TransformWatcher {
  void TransformChanged() override;

  PhysicsScene* scene = nullptr;
  Collider* collider = nullptr;
  WheelCollider* wheel = nullptr;  // set for wheels, which have no shape
  std::uint64_t id = 0;
  std::size_t slot = 0;  // in the scene's list, so removal needs no search
  bool changed = false;  // on the scene's list of changed colliders

  // What is built now.
  bool built = false;
  ShapeDesc desc;
  Vec3 scale{1, 1, 1};
  bool trigger = false;
  int layer = 0;
  BodyRecord* body = nullptr;  // the body this collider is part of, or follows (triggers)
  int childIndex = -1;         // in the body's compound, for solid colliders on a body
  btTransform localInBody = btTransform::getIdentity();  // collider frame in the body
                                                         // object's frame (world units)

  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionShape> innerShape;  // e.g. the mesh a scaled wrapper holds
  std::vector<btVector3> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<float> heightData;
  btTransform shapeOffset = btTransform::getIdentity();  // shape frame in the collider frame

  // Own collision object: static colliders and triggers.
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  bool broadphaseOnly = false;  // a solid static one: in the broad phase, not Bullet's list
  Vec3 lastPosition;            // world pose of the collider's object when last placed
  Quat lastRotation;
  bool placed = false;
  bool warnedUnreported = false;

  // The rigid body this collider belongs to, kept until the hierarchy above it or the set
  // of bodies changes (searching every step cost more than the rest of the sync).
  RigidBody* attached = nullptr;
  std::uint64_t linkedHierarchy = 0;
  std::uint64_t linkedBodies = 0;
  // The transform's change counter and centre when the pose was last taken.
  std::uint64_t poseVersion = 0;
  Vec3 center;  // told once that its trigger overlaps go unreported
};

// What a body's mass properties are computed from, besides its colliders.
struct MassInputs {
  float mass = 0;
  bool customCenterOfMass = false;
  Vec3 centerOfMass;
  bool customInertia = false;
  Vec3 inertia;
  Vec3 scale;
  bool operator==(const MassInputs&) const = default;
};

struct MassProperties {
  Vec3 com;  // in the object frame (world units, object axes)
  Vec3 inertia;
  float mass = 1;
  float totalVolume = 0;
};

// A rigid body as the simulation has it. It watches its object's transform, and its body
// tells it of new settings and calls: either marks it changed, so a body asleep since its
// last write back that nothing changed is left alone by the sync and the write back.
struct BodyRecord final : TransformWatcher {
  void TransformChanged() override { changed = true; }

  RigidBody* rb = nullptr;
  std::uint64_t id = 0;
  std::size_t slot = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> emptyShape;
  std::vector<ColliderRecord*> solids;    // compound children, in order
  std::vector<ColliderRecord*> triggers;  // trigger colliders that follow the body
  std::vector<ColliderRecord*> wheels;
  bool shapeDirty = true;   // colliders joined or left: rebuild the compound
  bool childMoved = false;  // a collider moved within the body: update it in place
  bool inWorld = false;
  bool changed = true;  // its transform, a setting or a call changed since the last sync
  // Asleep at the last write back with its pose, velocities and the previous pose for
  // drawing as they stay while it sleeps: until it wakes or changes, nothing to do.
  bool dormant = false;
  bool hasRestingPairs = false;  // some of its contact pairs were put aside as resting

  // Applied settings.
  bool kinematic = false;
  bool hasSolids = false;
  float mass = 1;
  int layer = 0;
  int constraints = 0;
  bool ccd = false;
  bool useGravity = true;
  Vec3 com;  // centre of mass in the object frame (world units, object axes)
  Vec3 inertia{1, 1, 1};
  float totalVolume = 0;
  MassInputs massInputs;  // as the applied mass properties were computed from

  // The object's world pose as last written or read.
  Vec3 lastPosition;
  Quat lastRotation;
  Vec3 lastScale{1, 1, 1};
  bool placed = false;
  // Kinematic sweep over this step's substeps.
  bool sweeping = false;
  btTransform sweepFrom;
  btTransform sweepTo;
  bool writeBackTarget = false;  // a kinematic MovePosition/MoveRotation: transform follows
  Vec3 targetPosition;
  Quat targetRotation;

  // Forces spread over the step.
  btVector3 stepForce{0, 0, 0};
  btVector3 stepTorque{0, 0, 0};

  btVector3 preVelocity{0, 0, 0};  // before the current substep, for impact speeds
  btVector3 preOrigin{0, 0, 0};
  float ccdRadius = 0;  // sphere swept along the motion of a fast body
  int depth = 0;        // bodies above it in the hierarchy; parents are written back first
  std::uint64_t depthHierarchy = 0;  // the transform's hierarchy version the depth is from
};

struct JointRecord {
  CharacterJoint* joint = nullptr;
  std::uint64_t id = 0;
  std::size_t slot = 0;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyRecord* bodyA = nullptr;
  BodyRecord* bodyB = nullptr;
  // Settings the constraint was built with.
  Vec3 anchor;
  Vec3 axis;
  Vec3 swingAxis;
  std::array<float, 4> limits{};
  bool slack = false;
  btVector3 pivotInA{0, 0, 0};  // the anchor in A's frame
  btVector3 pivotInB{0, 0, 0};  // the anchor in B's frame, or in the world without B
};

// One touching (or nearly touching) pair of colliders, a < b by id.
struct PairState {
  ColliderRecord* a = nullptr;
  ColliderRecord* b = nullptr;
  bool trigger = false;
  bool active = false;           // Begin/Enter was reported
  bool inManifold = false;       // had points in the last substep
  bool touchingSubstep = false;  // touched in the last substep
  bool touchedThisStep = false;
  bool hasCandidate = false;
  btVector3 candidateVelocity{0, 0, 0};  // a's minus b's velocity before the approach
  btVector3 relativeVelocity{0, 0, 0};   // taken when the touch began
  btVector3 impulse{0, 0, 0};            // on a, this step
  std::vector<ContactPoint> contacts;    // a's view, last touching substep
  std::vector<ContactPoint> scratch;     // being collected in this substep
  std::uint64_t seenInSubstep = 0;
};

// A callback to deliver, with everything it needs copied out of the records.
struct ContactEvent {
  enum class Type { Begin, Stay, End, Enter, StayTrigger, Leave };
  Type type;
  Collider* a = nullptr;
  Collider* b = nullptr;
  RigidBody* bodyA = nullptr;
  RigidBody* bodyB = nullptr;
  Vec3 relativeVelocity;               // a's minus b's
  Vec3 impulse;                        // on a
  std::vector<ContactPoint> contacts;  // a's view
};

class OverlapFilter;
struct WheelContact;
struct WheelProbe;
struct WheelScratch;

class PhysicsScene {
 public:
  explicit PhysicsScene(World& world);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // Registration from the components' OnEnable/OnDisable.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(RigidBody& body);
  void Remove(RigidBody& body);
  void Add(CharacterJoint& joint);
  void Remove(CharacterJoint& joint);

  void Step(float dt);
  void BeginUnload();
  void EndUnload();

  // Settings
  Vec3 gravity;
  std::array<std::uint32_t, 32> layerMasks{};
  bool queriesHitTriggers = false;
  float maxSubstep = 0.005f;
  long long stepCount = 0;
  double simulatedTime = 0;
  float lastStep = 0.02f;
  void LayersChanged();

  // Queries (physics_queries.cpp)
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask,
               QueryTriggers triggers, RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                     std::uint32_t mask, QueryTriggers triggers);
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, std::uint32_t mask,
                                       QueryTriggers triggers);
  std::vector<Collider*> OverlapBody(const RigidBody& body, std::uint32_t mask,
                                     QueryTriggers triggers);
  void CollectStaticTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices,
                              std::uint32_t mask) const;
  // Makes sure colliders added since the last step are in the simulation (defined with
  // the records in physics_scene.cpp, so queries and the step do not depend on each other).
  void PrepareQuery();
  // The closest solid (or trigger) hit between two points, leaving out one body's colliders.
  // `near`, when given, holds every broad phase leaf whose bounds may meet the ray (see
  // ProxiesIn): the ray is tested against those alone, with the same result.
  bool RayClosest(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
                  const BodyRecord* exclude, ColliderRecord** collider, btVector3* point,
                  btVector3* normal, float* fraction,
                  const std::vector<const btBroadphaseProxy*>* near = nullptr);
  // The broad phase leaves whose bounds meet a box, in the order a ray's walk meets them.
  void ProxiesIn(const btVector3& min, const btVector3& max,
                 std::vector<const btBroadphaseProxy*>& proxies) const;
  // World bounds of a collider as placed in the simulation.
  static bool Bounds(const ColliderRecord& record, btVector3& min, btVector3& max);

  // Record look-ups for the components.
  static ColliderRecord* RecordOf(const Collider& collider);
  static BodyRecord* RecordOf(const RigidBody& body);
  static JointRecord* RecordOf(const CharacterJoint& joint);
  // Puts a collider on the list to look at again at the next step.
  static void Changed(ColliderRecord& record);
  // Marks a body to be synced at the next step.
  static void Changed(BodyRecord& record) { record.changed = true; }
  // From the body's fields and colliders; also refreshes the automatic centre and tensor
  // the RigidBody reports. Applying them is left to the caller.
  MassProperties ComputeMassProperties(BodyRecord& record);
  static MassInputs MassInputsOf(const RigidBody& body);

  World& world() const { return *world_; }
  btDiscreteDynamicsWorld& dynamics() const { return *dynamics_; }

  // The collider a Bullet object (and compound child index) stands for.
  static ColliderRecord* ColliderAt(const btCollisionObject* object, int childIndex);
  static BodyRecord* BodyOf(const btCollisionObject* object);
  static RigidBody* AttachedBody(const Collider& collider);

 private:
  friend class OverlapFilter;

  // physics_scene.cpp: the Bullet world and the records.
  // (Re)creates the Bullet world: dispatcher, broad phase, solver, dynamics world.
  void CreateSimulation();
  // After an unload: a simulation left empty starts over as a fresh one would, so a
  // restarted scene replays like the first run.
  void ResetAfterUnload();
  void Compact();
  void RefreshProxy(btCollisionObject& object);

  // physics_colliders.cpp
  // Looks again at the colliders that changed since the last step, in creation order.
  void SyncChangedColliders();
  // Colliders on the body's object and below, which may belong to it now.
  void MarkCollidersUnder(const RigidBody& body);
  void SyncCollider(ColliderRecord& record);
  // The collider's body, searched again only when the hierarchy or the bodies changed.
  RigidBody* LinkedBody(ColliderRecord& record, const ShapeDesc& desc);
  void BuildCollider(ColliderRecord& record, BodyRecord* body);
  void ReleaseCollider(ColliderRecord& record);
  void PlaceOwnObject(ColliderRecord& record, bool force);
  void AddToBroadphase(btCollisionObject& object);
  void RemoveFromBroadphase(btCollisionObject& object);

  // physics_bodies.cpp
  void ApplyMassProperties(BodyRecord& record, const MassProperties& properties);
  void CreateBody(BodyRecord& record);
  void PlaceNewBody(BodyRecord& record);
  void SyncBody(BodyRecord& record);
  bool SyncBodyKind(BodyRecord& record);
  bool SyncBodyMass(BodyRecord& record);
  bool SyncBodyLimits(BodyRecord& record);
  bool SyncBodyPose(BodyRecord& record);
  void SyncBodyMotion(BodyRecord& record, bool wake);
  void RebuildBodyShape(BodyRecord& record);
  void RefreshBodyShape(BodyRecord& record);
  void AddBodyToWorld(BodyRecord& record);
  void RemoveBodyFromWorld(BodyRecord& record);
  void ApplyPendingForces(BodyRecord& record);
  void WakeInBox(const btVector3& min, const btVector3& max);
  btTransform BodyObjectTransform(const BodyRecord& record) const;
  void UpdateFollowers(BodyRecord& record);

  // physics_joints.cpp
  void SyncJoints();
  void ReleaseJoint(JointRecord& record);
  void ProjectJoints();

  // physics_step.cpp
  void Sync();
  int SubstepCount(float dt) const;
  void Substep(float h, int index, int count);
  // Bodies asleep and unchanged since their last write back are left out.
  static bool Idle(const BodyRecord& record);
  void WriteBack();

  // physics_queries.cpp
  void ClampFastMotion(BodyRecord& record);

  // physics_wheels.cpp
  void UpdateSprungMasses(BodyRecord& record);
  void StepWheels(BodyRecord& record, float h);
  // The parts of a wheel's substep: where it is and how it spins; what its ray hits;
  // spinning free in the air; gripping the ground.
  void AimWheel(BodyRecord& record, ColliderRecord& wheelRecord, float h, WheelProbe& probe);
  bool CastWheel(BodyRecord& record, ColliderRecord& wheelRecord, WheelProbe& probe);
  static void SpinInTheAir(WheelCollider& wheel, const WheelProbe& probe, float h);
  void GripGround(BodyRecord& record, ColliderRecord& wheelRecord, const WheelProbe& probe, float h,
                  WheelContact& contact);

  // physics_contacts.cpp
  // Resting pairs with a side awake again go back among the pairs looked at.
  void ReviveWokenPairs();
  void ScanManifolds();
  void FinishStepContacts(std::vector<ContactEvent>& events);
  void EndPairsOf(ColliderRecord& record);
  void Deliver(std::vector<ContactEvent>& events);
  void DeliverOne(const ContactEvent& event);
  void FlushDeferred();
  // Logs, once per collider, that a collider without a rigid body was moved into a trigger
  // (or a trigger into it) without a body on either side, so nothing is reported.
  void WarnUnreportedTriggerOverlap(ColliderRecord& record);

  World* world_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::unique_ptr<OverlapFilter> filter_;
  // A vehicle's wheels in a substep, kept for its room; made where it is known
  // (physics_wheels.cpp), hence shared.
  std::shared_ptr<WheelScratch> wheelScratch_;

  std::uint64_t nextId_ = 1;
  std::uint64_t bodiesGeneration_ = 1;  // rises whenever a body joins or leaves
  // Records in creation order (by id); entries are null once removed, compacted per step.
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::vector<ColliderRecord*> changed_;  // colliders to look at again, see ColliderRecord
  std::vector<ColliderRecord*> syncing_;  // the list being looked at (kept for its room)
  // Bodies parents first, in creation order among equals: the write back's order, kept
  // until a body joins, leaves or moves in the hierarchy.
  std::vector<BodyRecord*> writeOrder_;
  bool writeOrderDirty_ = true;
  bool needsCompaction_ = false;
  bool structureDirty_ = true;

  using PairKey = std::pair<std::uint64_t, std::uint64_t>;
  // Pairs with a side that moves, looked at every substep; pairs both of whose sides rest
  // (asleep or static) are put aside until one wakes, so a pile of sleeping bodies costs
  // no walk. Resting trigger overlaps still report a stay every step (resting ones among
  // them, by key, in `restingStays_`): what rests in a trigger is still inside it.
  std::map<PairKey, PairState> pairs_;
  std::map<PairKey, PairState> restingPairs_;
  std::vector<PairState*> restingStays_;
  bool restCheckDue_ = false;  // a collider changed: resting pairs may have a side awake
  std::uint64_t substepCount_ = 0;
  bool dispatching_ = false;
  bool unloading_ = false;
  bool resetDue_ = false;
  std::vector<ContactEvent> deferred_;
};

}  // namespace roam::platform::detail
