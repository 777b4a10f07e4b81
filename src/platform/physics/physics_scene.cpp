#include "platform/physics/detail/physics_scene.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/math/mathf.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/world.h"

namespace roam::platform::detail {
namespace {

// Sleeping: a body slower than these for Bullet's deactivation time (2 s) goes to sleep.
constexpr float kSleepLinear = 0.08f;
constexpr float kSleepAngular = 0.1f;
// A kinematic body moved further than this in one step is put there, not swept there.
constexpr float kSweepLimit = 5.0f;
constexpr float kSweepAngleLimit = 60.0f;
// Substeps: an awake body moves at most this far in one.
constexpr float kTravelPerSubstep = 0.08f;

Vec3 Abs(Vec3 v) {
  return Vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

float SafeDivide(float a, float b) {
  return b == 0 ? 0 : a / b;
}

// Friction and bounciness per touching point: the average friction and the larger
// bounciness of the two colliders (each child of a compound has its own material).
bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int /*part0*/,
                  int index0, const btCollisionObjectWrapper* wrap1, int /*part1*/, int index1) {
  const ColliderRecord* a = PhysicsScene::ColliderAt(wrap0->getCollisionObject(), index0);
  const ColliderRecord* b = PhysicsScene::ColliderAt(wrap1->getCollisionObject(), index1);
  if (!a || !b) return true;
  point.m_combinedFriction = 0.5f * (a->friction + b->friction);
  point.m_combinedRestitution = std::max(a->bounciness, b->bounciness);
  return true;
}

float ShapeVolume(const ShapeDesc& desc, Vec3 scale, const btCollisionShape* shape) {
  switch (desc.kind) {
    case ShapeDesc::Kind::Box:
      return 8 * desc.halfExtents.x * desc.halfExtents.y * desc.halfExtents.z * scale.x * scale.y *
             scale.z;
    case ShapeDesc::Kind::Sphere: {
      const float r = desc.radius * std::max({scale.x, scale.y, scale.z});
      return 4.0f / 3.0f * kPi * r * r * r;
    }
    case ShapeDesc::Kind::Capsule: {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      const float r = static_cast<float>(capsule->getRadius());
      const float h = static_cast<float>(2 * capsule->getHalfHeight());
      return kPi * r * r * h + 4.0f / 3.0f * kPi * r * r * r;
    }
    default: {
      btVector3 min, max;
      shape->getAabb(btTransform::getIdentity(), min, max);
      const btVector3 d = max - min;
      return static_cast<float>(d.x() * d.y() * d.z()) * 0.5f;
    }
  }
}

}  // namespace

class OverlapFilter : public btOverlapFilterCallback {
 public:
  explicit OverlapFilter(PhysicsScene& scene) : scene_(scene) {}

  bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                               btBroadphaseProxy* proxy1) const override {
    Side a = Describe(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    Side b = Describe(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (a.empty || b.empty) return false;
    if (a.body && a.body == b.body) return false;
    if (!((scene_.layerMasks[static_cast<std::size_t>(a.layer)] >> b.layer) & 1u)) return false;
    if (a.trigger || b.trigger) return a.body || b.body;
    return a.dynamic || b.dynamic;
  }

 private:
  struct Side {
    const BodyRecord* body = nullptr;
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;
    bool empty = false;
  };

  static Side Describe(const btCollisionObject* object) {
    Side side;
    if (const BodyRecord* body = PhysicsScene::BodyOf(object)) {
      side.body = body;
      side.layer = body->layer;
      side.dynamic = !body->kinematic;
      side.empty = !body->hasSolids;
    } else if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider)) {
      const auto* record = static_cast<const ColliderRecord*>(object->getUserPointer());
      side.body = record->body;
      side.layer = record->layer;
      side.trigger = record->trigger;
    } else {
      side.empty = true;
    }
    return side;
  }

  PhysicsScene& scene_;
};

PhysicsScene::PhysicsScene(World& world) : world_(&world) {
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  // Several points per contact with a plane, so a box lands flat on it instead of rocking
  // on one corner.
  configuration_->setPlaneConvexMultipointIterations(3, 3);
  CreateSimulation();
  gContactAddedCallback = &ContactAdded;

  gravity = Vec3(0, -9.81f, 0);
  if (const auto* g = world.settings().Find("physics.gravity");
      g && g->is_array() && g->size() == 3) {
    bool numbers = true;
    for (const auto& v : *g) numbers = numbers && v.is_number();
    if (numbers) {
      gravity = Vec3((*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>());
    }
  }
  layerMasks.fill(0xffffffffu);
}

void PhysicsScene::CreateSimulation() {
  // Torn down in reverse order of use first (the world refers to all the others).
  dynamics_.reset();
  filter_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                        solver_.get(), configuration_.get());
  // Gravity is added per body by the scene (bodies may turn it off); Bullet's stays zero.
  dynamics_->setGravity(btVector3(0, 0, 0));
  dynamics_->setForceUpdateAllAabbs(false);
  // Push overlapping bodies apart without adding speed, so a bounce returns no more than
  // its bounciness allows.
  dynamics_->getSolverInfo().m_splitImpulse = true;
  dynamics_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  filter_ = std::make_unique<OverlapFilter>(*this);
  dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

namespace {

// Drops the removed records' empty slots, keeping creation order, and tells each record
// its new slot.
template <class Record>
void CompactRecords(std::vector<std::unique_ptr<Record>>& records) {
  std::erase_if(records, [](const auto& r) { return !r; });
  for (std::size_t i = 0; i < records.size(); ++i) records[i]->slot = i;
}

}  // namespace

void PhysicsScene::Compact() {
  CompactRecords(colliders_);
  CompactRecords(bodies_);
  CompactRecords(joints_);
  needsCompaction_ = false;
}

void PhysicsScene::ResetAfterUnload() {
  Compact();
  // Only an emptied simulation starts over; every object goes with its scene, so that is
  // the case after every unload.
  if (!colliders_.empty() || !bodies_.empty() || !joints_.empty()) return;
  resetDue_ = false;
  CreateSimulation();
  nextId_ = 1;
  substepCount_ = 0;
  pairs_.clear();
  deferred_.clear();
  structureDirty_ = true;
}

PhysicsScene::~PhysicsScene() {
  unloading_ = true;
  for (auto& joint : joints_) {
    if (joint) {
      ReleaseJoint(*joint);
      joint->joint->record_ = nullptr;
    }
  }
  for (auto& collider : colliders_) {
    if (collider) {
      ReleaseCollider(*collider);
      collider->collider->record_ = nullptr;
    }
  }
  for (auto& body : bodies_) {
    if (body) {
      RemoveBodyFromWorld(*body);
      body->rb->record_ = nullptr;
    }
  }
  pairs_.clear();
  dynamics_.reset();
  filter_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  configuration_.reset();
}

// --- look-ups ---------------------------------------------------------------------------

ColliderRecord* PhysicsScene::RecordOf(const Collider& collider) {
  return collider.record_;
}
BodyRecord* PhysicsScene::RecordOf(const RigidBody& body) {
  return body.record_;
}
JointRecord* PhysicsScene::RecordOf(const CharacterJoint& joint) {
  return joint.record_;
}

ColliderRecord* PhysicsScene::ColliderAt(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider)) {
    return static_cast<ColliderRecord*>(object->getUserPointer());
  }
  if (object->getUserIndex() == static_cast<int>(ObjectKind::Body)) {
    auto* body = static_cast<BodyRecord*>(object->getUserPointer());
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->solids.size()) {
      return body->solids[static_cast<std::size_t>(childIndex)];
    }
    if (body->solids.size() == 1) return body->solids.front();
  }
  return nullptr;
}

bool PhysicsScene::Bounds(const ColliderRecord& record, btVector3& min, btVector3& max) {
  if (!record.shape) return false;
  if (record.object && record.inWorld) {
    record.shape->getAabb(record.object->getWorldTransform(), min, max);
    return true;
  }
  const BodyRecord* body = record.body;
  if (body && body->body && body->inWorld && body->compound && record.childIndex >= 0 &&
      record.childIndex < body->compound->getNumChildShapes()) {
    record.shape->getAabb(
        body->body->getWorldTransform() * body->compound->getChildTransform(record.childIndex), min,
        max);
    return true;
  }
  return false;
}

BodyRecord* PhysicsScene::BodyOf(const btCollisionObject* object) {
  if (object && object->getUserIndex() == static_cast<int>(ObjectKind::Body)) {
    return static_cast<BodyRecord*>(object->getUserPointer());
  }
  return nullptr;
}

RigidBody* PhysicsScene::AttachedBody(const Collider& collider) {
  for (const Object* o = &collider.object(); o; o = o->transform.Parent()) {
    for (Component* c : o->Components()) {
      if (auto* body = dynamic_cast<RigidBody*>(c); body && body->IsLive()) return body;
    }
  }
  return nullptr;
}

// --- registration -----------------------------------------------------------------------

void PhysicsScene::Add(Collider& collider) {
  if (collider.record_) return;
  if (resetDue_) ResetAfterUnload();
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  record->wheel = dynamic_cast<WheelCollider*>(&collider);
  record->id = nextId_++;
  collider.record_ = record.get();
  record->slot = colliders_.size();
  colliders_.push_back(std::move(record));
  structureDirty_ = true;
}

void PhysicsScene::Remove(Collider& collider) {
  ColliderRecord* record = collider.record_;
  if (!record) return;
  EndPairsOf(*record);
  ReleaseCollider(*record);
  collider.record_ = nullptr;
  colliders_[record->slot].reset();
  needsCompaction_ = true;
}

void PhysicsScene::Add(RigidBody& body) {
  if (body.record_) return;
  if (resetDue_) ResetAfterUnload();
  auto record = std::make_unique<BodyRecord>();
  record->rb = &body;
  record->id = nextId_++;
  ++bodiesGeneration_;
  body.record_ = record.get();
  record->slot = bodies_.size();
  bodies_.push_back(std::move(record));
  structureDirty_ = true;
}

void PhysicsScene::Remove(RigidBody& body) {
  BodyRecord* record = body.record_;
  if (!record) return;
  for (auto& joint : joints_) {
    if (joint && (joint->bodyA == record || joint->bodyB == record)) ReleaseJoint(*joint);
  }
  // Its colliders become static or join a body further up at the next step; until then
  // they are out of the simulation.
  std::vector<ColliderRecord*> attached = record->solids;
  attached.insert(attached.end(), record->triggers.begin(), record->triggers.end());
  attached.insert(attached.end(), record->wheels.begin(), record->wheels.end());
  for (ColliderRecord* collider : attached) ReleaseCollider(*collider);
  if (record->body && record->inWorld) {
    btVector3 min, max;
    record->body->getAabb(min, max);
    RemoveBodyFromWorld(*record);
    WakeInBox(min, max);
  }
  body.record_ = nullptr;
  ++bodiesGeneration_;
  bodies_[record->slot].reset();
  needsCompaction_ = true;
  structureDirty_ = true;
}

void PhysicsScene::Add(CharacterJoint& joint) {
  if (joint.record_) return;
  if (resetDue_) ResetAfterUnload();
  auto record = std::make_unique<JointRecord>();
  record->joint = &joint;
  record->id = nextId_++;
  joint.record_ = record.get();
  record->slot = joints_.size();
  joints_.push_back(std::move(record));
}

void PhysicsScene::Remove(CharacterJoint& joint) {
  JointRecord* record = joint.record_;
  if (!record) return;
  ReleaseJoint(*record);
  joint.record_ = nullptr;
  joints_[record->slot].reset();
  needsCompaction_ = true;
}

void PhysicsScene::BeginUnload() {
  unloading_ = true;
  pairs_.clear();
  deferred_.clear();
  // Once the old scene's objects are gone, before the first of the new scene joins.
  resetDue_ = true;
}

void PhysicsScene::EndUnload() {
  unloading_ = false;
  if (resetDue_) ResetAfterUnload();
  resetDue_ = false;
}

void PhysicsScene::LayersChanged() {
  for (auto& body : bodies_) {
    if (body && body->body && body->inWorld) RefreshProxy(*body->body);
  }
  for (auto& collider : colliders_) {
    if (collider && collider->object && collider->inWorld) RefreshProxy(*collider->object);
  }
}

void PhysicsScene::RefreshProxy(btCollisionObject& object) {
  if (!object.getBroadphaseHandle()) return;
  dynamics_->refreshBroadphaseProxy(&object);
}

// --- colliders --------------------------------------------------------------------------

btTransform PhysicsScene::BodyObjectTransform(const BodyRecord& record) const {
  return record.body->getWorldTransform() * Translation(-ToBt(record.com));
}

void PhysicsScene::ReleaseCollider(ColliderRecord& record) {
  if (record.object) {
    if (record.inWorld) {
      btVector3 min, max;
      record.object->getCollisionShape()->getAabb(record.object->getWorldTransform(), min, max);
      dynamics_->removeCollisionObject(record.object.get());
      if (!record.trigger) WakeInBox(min, max);
    }
    record.object.reset();
    record.inWorld = false;
  }
  if (BodyRecord* body = record.body) {
    auto drop = [&record](std::vector<ColliderRecord*>& list) {
      list.erase(std::remove(list.begin(), list.end(), &record), list.end());
    };
    const bool wasSolid =
        std::find(body->solids.begin(), body->solids.end(), &record) != body->solids.end();
    drop(body->solids);
    drop(body->triggers);
    drop(body->wheels);
    if (wasSolid) {
      // The compound must not keep the shape that is about to go.
      RebuildBodyShape(*body);
    }
  }
  record.body = nullptr;
  record.childIndex = -1;
  record.shape.reset();
  record.innerShape.reset();
  record.meshArray.reset();
  record.meshVertices.clear();
  record.meshIndices.clear();
  record.heightData.clear();
  record.built = false;
  record.placed = false;
}

namespace {

struct RelativePose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

// An object's pose in the frame of an ancestor (world units, the ancestor's axes), composed
// from the local poses in between as the transforms compose world poses. Only locals go
// in, so an unchanged chain gives bit for bit the same result wherever the body is.
RelativePose PoseInAncestor(const Object& object, const Object& ancestor) {
  if (&object == &ancestor) return {Vec3(), Quat::Identity(), ancestor.transform.LossyScale()};
  const RelativePose up = PoseInAncestor(*object.transform.Parent(), ancestor);
  const Transform& t = object.transform;
  return {up.position + up.rotation * Scale(up.scale, t.LocalPosition()),
          up.rotation * t.LocalRotation(), Scale(up.scale, t.LocalScale())};
}

// The collider's frame (its object's pose plus the scaled centre) in the body object's
// frame, in world units.
btTransform LocalInBody(const Collider& collider, const RigidBody& body) {
  const RelativePose pose = PoseInAncestor(collider.object(), body.object());
  return ToBt(pose.position + pose.rotation * Scale(pose.scale, collider.center),
              pose.rotation.Normalized());
}

}  // namespace

void PhysicsScene::BuildCollider(ColliderRecord& record, BodyRecord* body) {
  const Vec3 s = record.scale;
  const ShapeDesc& desc = record.desc;
  record.shapeOffset = btTransform::getIdentity();
  record.body = body;
  record.built = true;
  if (record.wheel) {
    if (body) body->wheels.push_back(&record);
    return;
  }
  const bool onBody = body != nullptr;
  switch (desc.kind) {
    case ShapeDesc::Kind::Box: {
      const btVector3 half = ToBt(Scale(desc.halfExtents, s));
      auto box = std::make_unique<btBoxShape>(half);
      const float smallest = static_cast<float>(std::min({half.x(), half.y(), half.z()}));
      box->setMargin(std::min(0.04f, std::max(0.001f, 0.2f * smallest)));
      // btBoxShape keeps its outer size whatever the margin; set the size again.
      box->setImplicitShapeDimensions(half - btVector3(1, 1, 1) * box->getMargin());
      record.shape = std::move(box);
      break;
    }
    case ShapeDesc::Kind::Sphere:
      record.shape = std::make_unique<btSphereShape>(desc.radius * std::max({s.x, s.y, s.z}));
      break;
    case ShapeDesc::Kind::Capsule: {
      const int axis = desc.direction;
      const float axisScale = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
      const float radialScale = axis == 0   ? std::max(s.y, s.z)
                                : axis == 1 ? std::max(s.x, s.z)
                                            : std::max(s.x, s.y);
      const float r = desc.radius * radialScale;
      const float cylinder = std::max(0.0f, desc.height * axisScale - 2 * r);
      if (axis == 0) {
        record.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      } else if (axis == 2) {
        record.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      } else {
        record.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      }
      break;
    }
    case ShapeDesc::Kind::ConvexMesh:
    case ShapeDesc::Kind::TriangleMesh: {
      if (!desc.vertices || desc.vertices->empty()) break;
      if (desc.kind == ShapeDesc::Kind::ConvexMesh || onBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : *desc.vertices) hull->addPoint(ToBt(Scale(v, s)), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        record.shape = std::move(hull);
        break;
      }
      const auto& vertices = *desc.vertices;
      const auto& indices = *desc.indices;
      record.meshVertices.clear();
      for (const Vec3& v : vertices) record.meshVertices.push_back(ToBt(Scale(v, s)));
      record.meshIndices.clear();
      const int count = static_cast<int>(vertices.size());
      for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        if (a == b || b == c || a == c) continue;
        record.meshIndices.insert(record.meshIndices.end(), {a, b, c});
      }
      if (record.meshIndices.empty()) break;
      record.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(record.meshIndices.size() / 3), record.meshIndices.data(),
          static_cast<int>(3 * sizeof(int)), static_cast<int>(record.meshVertices.size()),
          const_cast<btScalar*>(&record.meshVertices[0].x()), static_cast<int>(sizeof(btVector3)));
      record.shape = std::make_unique<btBvhTriangleMeshShape>(record.meshArray.get(), true);
      break;
    }
    case ShapeDesc::Kind::HeightField: {
      if (!desc.heights || desc.countX < 2 || desc.countZ < 2 || !(desc.cellSize > 0)) break;
      record.heightData = *desc.heights;
      const auto [minIt, maxIt] =
          std::minmax_element(record.heightData.begin(), record.heightData.end());
      const float minH = *minIt, maxH = std::max(*maxIt, *minIt + 0.001f);
      auto field = std::make_unique<btHeightfieldTerrainShape>(
          desc.countX, desc.countZ, record.heightData.data(), minH, maxH, 1, false);
      field->setLocalScaling(btVector3(desc.cellSize * s.x, s.y, desc.cellSize * s.z));
      // Bullet centres the grid on its bounds; ours starts at sample (0, 0).
      record.shapeOffset =
          Translation(btVector3(0.5f * static_cast<float>(desc.countX - 1) * desc.cellSize * s.x,
                                0.5f * (minH + maxH) * s.y,
                                0.5f * static_cast<float>(desc.countZ - 1) * desc.cellSize * s.z));
      record.shape = std::move(field);
      break;
    }
    case ShapeDesc::Kind::Plane:
      record.shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
      break;
    case ShapeDesc::Kind::None:
      break;
  }
  if (!record.shape) return;

  if (body) record.localInBody = LocalInBody(*record.collider, *body->rb);
  if (body && !record.trigger) {
    body->solids.push_back(&record);
    body->shapeDirty = true;
    return;
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(record.shape.get());
  object->setUserPointer(&record);
  object->setUserIndex(static_cast<int>(ObjectKind::Collider));
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  // Triggers stay awake so they notice bodies that sleep inside them.
  object->forceActivationState(record.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  record.object = std::move(object);
  if (body) body->triggers.push_back(&record);
}

void PhysicsScene::PlaceOwnObject(ColliderRecord& record, bool force) {
  if (!record.object || record.body) return;
  const Transform& t = record.collider->object().transform;
  const Vec3 position = t.Position();
  const Quat rotation = t.Rotation();
  if (!force && record.placed && position == record.lastPosition &&
      rotation == record.lastRotation) {
    return;
  }
  btVector3 oldMin, oldMax;
  const bool wasPlaced = record.placed && record.inWorld;
  if (wasPlaced) {
    record.object->getCollisionShape()->getAabb(record.object->getWorldTransform(), oldMin, oldMax);
  }
  const btTransform frame = ToBt(position, rotation) *
                            Translation(ToBt(Scale(t.LossyScale(), record.collider->center))) *
                            record.shapeOffset;
  record.object->setWorldTransform(frame);
  record.object->setInterpolationWorldTransform(frame);
  record.lastPosition = position;
  record.lastRotation = rotation;
  record.placed = true;
  if (!record.inWorld) {
    dynamics_->addCollisionObject(record.object.get(), btBroadphaseProxy::DefaultFilter,
                                  btBroadphaseProxy::AllFilter);
    // Asleep, as Bullet puts its own static bodies: the step then leaves its bounds alone
    // (it is placed here when it moves) instead of recomputing them every step.
    record.object->setActivationState(ISLAND_SLEEPING);
    record.inWorld = true;
  } else {
    dynamics_->updateSingleAabb(record.object.get());
  }
  if (wasPlaced) WarnUnreportedTriggerOverlap(record);
  // Bodies asleep where it was or now is wake: to fall when a floor goes, to be pushed,
  // or to enter a trigger that arrived round them.
  btVector3 min, max;
  record.object->getCollisionShape()->getAabb(frame, min, max);
  if (wasPlaced) {
    min.setMin(oldMin);
    max.setMax(oldMax);
  }
  WakeInBox(min, max);
}

RigidBody* PhysicsScene::LinkedBody(ColliderRecord& record, const ShapeDesc& desc) {
  const Transform& t = record.collider->object().transform;
  if (record.linkedBodies != bodiesGeneration_ || record.linkedHierarchy != t.HierarchyVersion()) {
    record.attached = AttachedBody(*record.collider);
    record.linkedBodies = bodiesGeneration_;
    record.linkedHierarchy = t.HierarchyVersion();
  }
  return desc.alwaysStatic ? nullptr : record.attached;
}

void PhysicsScene::SyncCollider(ColliderRecord& record) {
  Collider& collider = *record.collider;
  ShapeDesc desc;
  collider.DescribeShape(desc);
  RigidBody* rb = LinkedBody(record, desc);
  BodyRecord* body = rb ? rb->record_ : nullptr;
  const Transform& t = collider.object().transform;
  // Nothing above the collider moved and its centre stayed: its pose and scale stand.
  const bool posed =
      record.built && record.poseVersion == t.Version() && record.center == collider.center;
  const Vec3 scale = posed ? record.scale : Abs(t.LossyScale());
  const bool trigger = collider.isTrigger && !record.wheel;
  if (trigger != record.trigger && record.built) EndPairsOf(record);
  if (!record.built || !(desc == record.desc) || scale != record.scale ||
      trigger != record.trigger || body != record.body) {
    ReleaseCollider(record);
    record.desc = desc;
    record.scale = scale;
    record.trigger = trigger;
    BuildCollider(record, body);
  }
  record.friction = collider.material.friction;
  record.bounciness = collider.material.bounciness;
  const int layer = collider.object().Layer();
  if (layer != record.layer) {
    record.layer = layer;
    if (record.object && record.inWorld) RefreshProxy(*record.object);
  }
  if (posed && (record.placed || record.body)) return;
  if (record.body && (record.shape || record.wheel)) {
    const btTransform local = LocalInBody(collider, *record.body->rb);
    if (!(local == record.localInBody)) {
      record.localInBody = local;
      if (!record.trigger && !record.wheel) record.body->childMoved = true;
    }
  }
  PlaceOwnObject(record, false);
  record.poseVersion = t.Version();
  record.center = collider.center;
}

// --- bodies -----------------------------------------------------------------------------

MassInputs PhysicsScene::MassInputsOf(const RigidBody& rb) {
  return {rb.mass,          rb.customCenterOfMass_,
          rb.centerOfMass_, rb.customInertia_,
          rb.inertia_,      rb.object().transform.LossyScale()};
}

MassProperties PhysicsScene::ComputeMassProperties(BodyRecord& record) {
  RigidBody& rb = *record.rb;
  const float mass = std::max(rb.mass, 1e-6f);
  const Vec3 objectScale = rb.object().transform.LossyScale();
  std::vector<float> volumes;
  float total = 0;
  for (ColliderRecord* solid : record.solids) {
    const float v = std::max(0.0f, ShapeVolume(solid->desc, solid->scale, solid->shape.get()));
    volumes.push_back(v);
    total += v;
  }
  const bool equalShares = !(total > 0);
  const float count = static_cast<float>(record.solids.size());
  Vec3 autoCom;
  for (std::size_t i = 0; i < record.solids.size(); ++i) {
    const float w = equalShares ? 1 / count : volumes[i] / total;
    const btTransform frame = record.solids[i]->localInBody * record.solids[i]->shapeOffset;
    autoCom += FromBt(frame.getOrigin()) * w;
  }
  rb.autoCenterOfMass_ =
      Vec3(SafeDivide(autoCom.x, objectScale.x), SafeDivide(autoCom.y, objectScale.y),
           SafeDivide(autoCom.z, objectScale.z));
  const Vec3 com = rb.customCenterOfMass_ ? Scale(objectScale, rb.centerOfMass_) : autoCom;

  Vec3 inertia;
  if (record.solids.empty()) {
    inertia = Vec3(0.1f, 0.1f, 0.1f) * mass;
  } else {
    btMatrix3x3 sum;
    sum.setValue(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (std::size_t i = 0; i < record.solids.size(); ++i) {
      const float m = mass * (equalShares ? 1 / count : volumes[i] / total);
      btVector3 local(0, 0, 0);
      record.solids[i]->shape->calculateLocalInertia(m, local);
      const btTransform frame = record.solids[i]->localInBody * record.solids[i]->shapeOffset;
      const btMatrix3x3& r = frame.getBasis();
      btMatrix3x3 diag;
      diag.setValue(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
      btMatrix3x3 rotated = r * diag * r.transpose();
      const btVector3 d = frame.getOrigin() - ToBt(com);
      for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
          rotated[a][b] += m * ((a == b ? d.length2() : 0) - d[a] * d[b]);
        }
      }
      sum = btMatrix3x3(sum[0] + rotated[0], sum[1] + rotated[1], sum[2] + rotated[2]);
    }
    inertia = Vec3(static_cast<float>(sum[0][0]), static_cast<float>(sum[1][1]),
                   static_cast<float>(sum[2][2]));
  }
  const float floor = 1e-6f * mass;
  inertia =
      Vec3(std::max(inertia.x, floor), std::max(inertia.y, floor), std::max(inertia.z, floor));
  rb.autoInertia_ = inertia;
  return {com, rb.customInertia_ ? Abs(rb.inertia_) : inertia, mass, total};
}

void PhysicsScene::ApplyMassProperties(BodyRecord& record, const MassProperties& properties) {
  record.com = properties.com;
  record.inertia = properties.inertia;
  record.mass = properties.mass;
  record.totalVolume = properties.totalVolume;
  record.massInputs = MassInputsOf(*record.rb);
}

void PhysicsScene::RebuildBodyShape(BodyRecord& record) {
  if (!record.emptyShape) record.emptyShape = std::make_unique<btSphereShape>(0.05f);
  // Keep the object where it is while the centre of mass moves.
  btTransform objectFrame = btTransform::getIdentity();
  if (record.body) objectFrame = BodyObjectTransform(record);
  ApplyMassProperties(record, ComputeMassProperties(record));
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(record.solids.size()));
  for (std::size_t i = 0; i < record.solids.size(); ++i) {
    ColliderRecord& solid = *record.solids[i];
    solid.childIndex = static_cast<int>(i);
    compound->addChildShape(Translation(-ToBt(record.com)) * solid.localInBody * solid.shapeOffset,
                            solid.shape.get());
  }
  record.hasSolids = !record.solids.empty();
  record.shapeDirty = false;
  record.childMoved = false;
  if (!record.body) {
    record.compound = std::move(compound);
    return;
  }
  const bool wasInWorld = record.inWorld;
  if (wasInWorld) RemoveBodyFromWorld(record);
  btRigidBody& body = *record.body;
  body.setCollisionShape(record.hasSolids ? static_cast<btCollisionShape*>(compound.get())
                                          : record.emptyShape.get());
  record.compound = std::move(compound);
  int flags = body.getCollisionFlags();
  if (record.hasSolids) {
    flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  } else {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  body.setCollisionFlags(flags);
  const btTransform frame = objectFrame * Translation(ToBt(record.com));
  body.setWorldTransform(frame);
  body.setInterpolationWorldTransform(frame);
  if (record.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    body.setMassProps(record.mass, ToBt(record.inertia));
  }
  body.updateInertiaTensor();
  if (wasInWorld) AddBodyToWorld(record);
}

void PhysicsScene::RefreshBodyShape(BodyRecord& record) {
  // Same children, new places (or a new centre of mass): update the compound in place, so
  // the body keeps its contacts.
  if (!record.body || !record.compound ||
      record.compound->getNumChildShapes() != static_cast<int>(record.solids.size())) {
    RebuildBodyShape(record);
    return;
  }
  btRigidBody& body = *record.body;
  const btTransform objectFrame = BodyObjectTransform(record);
  ApplyMassProperties(record, ComputeMassProperties(record));
  for (std::size_t i = 0; i < record.solids.size(); ++i) {
    const ColliderRecord& solid = *record.solids[i];
    record.compound->updateChildTransform(
        static_cast<int>(i), Translation(-ToBt(record.com)) * solid.localInBody * solid.shapeOffset,
        false);
  }
  record.compound->recalculateLocalAabb();
  const btTransform frame = objectFrame * Translation(ToBt(record.com));
  body.setWorldTransform(frame);
  body.setInterpolationWorldTransform(frame);
  if (!record.kinematic) {
    body.setMassProps(record.mass, ToBt(record.inertia));
    body.updateInertiaTensor();
  }
  if (record.inWorld) dynamics_->updateSingleAabb(&body);
  record.childMoved = false;
}

void PhysicsScene::AddBodyToWorld(BodyRecord& record) {
  if (record.inWorld || !record.body) return;
  dynamics_->addRigidBody(record.body.get(), btBroadphaseProxy::DefaultFilter,
                          btBroadphaseProxy::AllFilter);
  // addRigidBody may set its own gravity; ours is applied by the scene.
  record.body->setGravity(btVector3(0, 0, 0));
  record.inWorld = true;
}

void PhysicsScene::RemoveBodyFromWorld(BodyRecord& record) {
  if (!record.inWorld || !record.body) return;
  dynamics_->removeRigidBody(record.body.get());
  record.inWorld = false;
}

void PhysicsScene::ApplyPendingForces(BodyRecord& record) {
  RigidBody& rb = *record.rb;
  btRigidBody& body = *record.body;
  if (record.kinematic) {
    rb.pending_.clear();
    return;
  }
  const btVector3 com = body.getCenterOfMassPosition();
  const btMatrix3x3& invInertia = body.getInvInertiaTensorWorld();
  const btMatrix3x3 basis = body.getWorldTransform().getBasis();
  for (const RigidBody::PendingForce& f : rb.pending_) {
    const btVector3 v = ToBt(f.vector);
    const btVector3 arm = f.atPoint ? ToBt(f.point) - com : btVector3(0, 0, 0);
    if (f.torque) {
      switch (f.mode) {
        case ForceMode::Force:
          record.stepTorque += v;
          break;
        case ForceMode::Acceleration: {
          // Torque that gives this angular acceleration: R · I · Rᵀ · α.
          const btVector3 local = basis.transpose() * v;
          record.stepTorque += basis * (local * ToBt(record.inertia));
          break;
        }
        case ForceMode::Impulse:
          body.applyTorqueImpulse(v);
          break;
        case ForceMode::VelocityChange:
          body.setAngularVelocity(body.getAngularVelocity() + v * body.getAngularFactor());
          break;
      }
      continue;
    }
    switch (f.mode) {
      case ForceMode::Force:
        record.stepForce += v;
        if (f.atPoint) record.stepTorque += arm.cross(v);
        break;
      case ForceMode::Acceleration:
        record.stepForce += v * record.mass;
        if (f.atPoint) record.stepTorque += arm.cross(v * record.mass);
        break;
      case ForceMode::Impulse:
        if (f.atPoint) {
          body.applyImpulse(v, arm);
        } else {
          body.applyCentralImpulse(v);
        }
        break;
      case ForceMode::VelocityChange:
        if (f.atPoint) {
          body.applyImpulse(v * record.mass, arm);
        } else {
          body.setLinearVelocity(body.getLinearVelocity() + v * body.getLinearFactor());
        }
        break;
    }
  }
  (void)invInertia;
  rb.pending_.clear();
}

void PhysicsScene::CreateBody(BodyRecord& record) {
  RigidBody& rb = *record.rb;
  {
    ApplyMassProperties(record, ComputeMassProperties(record));
    if (!record.emptyShape) record.emptyShape = std::make_unique<btSphereShape>(0.05f);
    btRigidBody::btRigidBodyConstructionInfo info(record.mass, nullptr, record.emptyShape.get(),
                                                  ToBt(record.inertia));
    record.body = std::make_unique<btRigidBody>(info);
    record.body->setUserPointer(&record);
    record.body->setUserIndex(static_cast<int>(ObjectKind::Body));
    record.body->setCollisionFlags(record.body->getCollisionFlags() |
                                   btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    record.body->setFlags(record.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    record.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    record.body->setDamping(0, 0);
    record.kinematic = false;
    record.layer = rb.object().Layer();
    record.shapeDirty = true;
    record.placed = false;
  }
}

void PhysicsScene::PlaceNewBody(BodyRecord& record) {
  if (!record.body) CreateBody(record);
  if (record.shapeDirty) RebuildBodyShape(record);
  if (!record.placed) {
    RigidBody& rb = *record.rb;
    const Transform& t = rb.object().transform;
    const btTransform frame = ToBt(t.Position(), t.Rotation()) * Translation(ToBt(record.com));
    record.body->setWorldTransform(frame);
    record.body->setInterpolationWorldTransform(frame);
    record.lastPosition = t.Position();
    record.lastRotation = t.Rotation();
    rb.previousPosition_ = rb.latestPosition_ = record.lastPosition;
    rb.previousRotation_ = rb.latestRotation_ = record.lastRotation;
    record.placed = true;
  }
  AddBodyToWorld(record);
}

void PhysicsScene::SyncBody(BodyRecord& record) {
  RigidBody& rb = *record.rb;
  Transform& t = rb.object().transform;
  if (!record.body) CreateBody(record);
  btRigidBody& body = *record.body;
  bool wake = rb.wakeRequested_;

  // Kind of body and layer.
  const bool kinematic = rb.isKinematic;
  if (kinematic != record.kinematic) {
    record.kinematic = kinematic;
    RemoveBodyFromWorld(record);
    int flags = body.getCollisionFlags();
    if (kinematic) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      body.setCollisionFlags(flags);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
      body.setCollisionFlags(flags);
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
    }
    record.shapeDirty = true;  // mass properties change
    wake = true;
  }
  const int layer = rb.object().Layer();
  if (layer != record.layer) {
    record.layer = layer;
    if (record.inWorld) RefreshProxy(body);
  }
  if (record.shapeDirty) {
    RebuildBodyShape(record);
  } else if (record.childMoved) {
    RefreshBodyShape(record);
    wake = true;
  } else if (!(MassInputsOf(rb) == record.massInputs)) {
    // Mass properties follow the fields; with the colliders as they were, only a change
    // of those fields can change them.
    const MassProperties properties = ComputeMassProperties(record);
    if (!(properties.com == record.com)) {
      RefreshBodyShape(record);  // moves the body from the old centre to the new
    } else {
      ApplyMassProperties(record, properties);
      if (!record.kinematic) {
        body.setMassProps(record.mass, ToBt(record.inertia));
        body.updateInertiaTensor();
      }
    }
    wake = true;
  }
  record.childMoved = false;

  if (rb.constraints != record.constraints) {
    record.constraints = rb.constraints;
    wake = true;
  }
  const int c = record.constraints;
  body.setLinearFactor(btVector3((c & RigidBodyConstraints::FreezePositionX) ? 0 : 1,
                                 (c & RigidBodyConstraints::FreezePositionY) ? 0 : 1,
                                 (c & RigidBodyConstraints::FreezePositionZ) ? 0 : 1));
  body.setAngularFactor(btVector3((c & RigidBodyConstraints::FreezeRotationX) ? 0 : 1,
                                  (c & RigidBodyConstraints::FreezeRotationY) ? 0 : 1,
                                  (c & RigidBodyConstraints::FreezeRotationZ) ? 0 : 1));
  if (rb.continuousCollision != record.ccd || rb.continuousCollision) {
    record.ccd = rb.continuousCollision;
    if (record.ccd && record.hasSolids) {
      btVector3 min, max;
      record.compound->getAabb(btTransform::getIdentity(), min, max);
      const btVector3 size = max - min;
      const float smallest = static_cast<float>(std::min({size.x(), size.y(), size.z()}));
      record.ccdRadius = 0.45f * smallest;
    } else {
      record.ccdRadius = 0;
    }
  }

  // Pose: game code (or a parent) moved the object, or asked for a move.
  const Vec3 position = t.Position();
  const Quat rotation = t.Rotation();
  const bool moved =
      !record.placed || !(position == record.lastPosition) || !(rotation == record.lastRotation);
  const bool moveRequest = rb.hasMovePosition_ || rb.hasMoveRotation_;
  const Vec3 targetPosition = rb.hasMovePosition_ ? rb.movePosition_ : position;
  const Quat targetRotation = rb.hasMoveRotation_ ? rb.moveRotation_ : rotation;
  rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
  record.sweeping = false;
  record.writeBackTarget = false;
  if (moved || moveRequest) {
    const btTransform target = ToBt(targetPosition, targetRotation) * Translation(ToBt(record.com));
    const btTransform current = body.getWorldTransform();
    const bool farJump = (current.getOrigin() - target.getOrigin()).length() > kSweepLimit ||
                         Angle(FromBt(current.getRotation()), targetRotation) > kSweepAngleLimit;
    if (record.kinematic && record.placed && !farJump) {
      record.sweeping = true;
      record.sweepFrom = current;
      record.sweepTo = target;
    } else {
      body.setWorldTransform(target);
      body.setInterpolationWorldTransform(target);
      if (record.kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
      }
    }
    if (moveRequest) {
      record.writeBackTarget = true;
      record.targetPosition = targetPosition;
      record.targetRotation = targetRotation;
    }
    record.lastPosition = position;
    record.lastRotation = rotation;
    if (!record.placed) {
      rb.previousPosition_ = rb.latestPosition_ = targetPosition;
      rb.previousRotation_ = rb.latestRotation_ = targetRotation;
    }
    record.placed = true;
    wake = true;
  }
  AddBodyToWorld(record);

  // Velocities as game code left them (a sleeping body has none unless woken).
  if (!record.kinematic && (body.isActive() || wake || !rb.pending_.empty())) {
    const btVector3 v = ToBt(rb.velocity_);
    const btVector3 w = ToBt(rb.angularVelocity_);
    if (!(v == body.getLinearVelocity()) || !(w == body.getAngularVelocity())) {
      body.setLinearVelocity(v);
      body.setAngularVelocity(w);
    }
  }
  if (rb.useGravity != record.useGravity) {
    record.useGravity = rb.useGravity;
    wake = true;
  }
  if (!rb.pending_.empty()) wake = true;
  if (wake && !record.kinematic) body.activate(true);
  rb.wakeRequested_ = false;
  if (rb.sleepRequested_ && !record.kinematic) {
    body.setActivationState(ISLAND_SLEEPING);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  rb.sleepRequested_ = false;

  record.stepForce = btVector3(0, 0, 0);
  record.stepTorque = btVector3(0, 0, 0);
  ApplyPendingForces(record);
}

void PhysicsScene::UpdateFollowers(BodyRecord& record) {
  if (!record.body || record.triggers.empty()) return;
  const btTransform objectFrame = BodyObjectTransform(record);
  for (ColliderRecord* trigger : record.triggers) {
    if (!trigger->object) continue;
    const btTransform frame = objectFrame * trigger->localInBody * trigger->shapeOffset;
    trigger->object->setWorldTransform(frame);
    trigger->object->setInterpolationWorldTransform(frame);
    if (!trigger->inWorld) {
      dynamics_->addCollisionObject(trigger->object.get(), btBroadphaseProxy::DefaultFilter,
                                    btBroadphaseProxy::AllFilter);
      trigger->inWorld = true;
    } else {
      dynamics_->updateSingleAabb(trigger->object.get());
    }
    trigger->placed = true;
  }
}

void PhysicsScene::WakeInBox(const btVector3& min, const btVector3& max) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (BodyRecord* body = PhysicsScene::BodyOf(object); body && !body->kinematic) {
        object->activate(true);
      }
      return true;
    }
  } waker;
  const btVector3 margin(0.05f, 0.05f, 0.05f);
  broadphase_->aabbTest(min - margin, max + margin, waker);
}

// --- joints -----------------------------------------------------------------------------

void PhysicsScene::ReleaseJoint(JointRecord& record) {
  if (record.constraint) {
    dynamics_->removeConstraint(record.constraint.get());
    record.constraint.reset();
    for (BodyRecord* body : {record.bodyA, record.bodyB}) {
      if (body && body->body && !body->kinematic) body->body->activate(true);
    }
  }
  record.bodyA = record.bodyB = nullptr;
}

void PhysicsScene::SyncJoints() {
  for (auto& slot : joints_) {
    if (!slot) continue;
    JointRecord& record = *slot;
    CharacterJoint& joint = *record.joint;
    RigidBody* own = joint.object().GetComponent<RigidBody>();
    RigidBody* other = joint.connectedBody.Get();
    BodyRecord* a = own && own->IsLive() ? own->record_ : nullptr;
    BodyRecord* b = other && other->IsLive() ? other->record_ : nullptr;
    if (a == b) b = nullptr;
    const std::array<float, 4> limits{joint.lowTwistLimit, joint.highTwistLimit, joint.swing1Limit,
                                      joint.swing2Limit};
    const bool changed = a != record.bodyA || b != record.bodyB ||
                         !(joint.anchor == record.anchor) || !(joint.axis == record.axis) ||
                         !(joint.swingAxis == record.swingAxis) || limits != record.limits;
    if (record.constraint && changed) ReleaseJoint(record);
    if (record.constraint || !a || !a->body || (b && !b->body)) continue;

    record.anchor = joint.anchor;
    record.axis = joint.axis;
    record.swingAxis = joint.swingAxis;
    record.limits = limits;
    btVector3 x = ToBt(joint.axis);
    if (x.length2() < 1e-8f) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 y = ToBt(joint.swingAxis);
    y -= x * x.dot(y);
    if (y.length2() < 1e-8f) {
      y = std::fabs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
      y -= x * x.dot(y);
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    const Vec3 scaleA = a->rb->object().transform.LossyScale();
    const btTransform frameA(basis, ToBt(Scale(scaleA, joint.anchor)) - ToBt(a->com));
    const btTransform world = a->body->getWorldTransform() * frameA;
    // Without a connected body the other side is the world, at the anchor's place now.
    const btTransform frameB = b ? b->body->getWorldTransform().inverse() * world : world;
    record.pivotInB = frameB.getOrigin();
    auto constraint =
        b ? std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, frameA, frameB,
                                                             RO_XYZ)
          : std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, frameA, RO_XYZ);
    constraint->setLinearLowerLimit(btVector3(0, 0, 0));
    constraint->setLinearUpperLimit(btVector3(0, 0, 0));
    const float low = std::min(limits[0], limits[1]) * kDeg2Rad;
    const float high = std::max(limits[0], limits[1]) * kDeg2Rad;
    const float swing1 = std::clamp(std::fabs(limits[2]), 0.0f, 85.0f) * kDeg2Rad;
    const float swing2 = std::clamp(std::fabs(limits[3]), 0.0f, 177.0f) * kDeg2Rad;
    constraint->setAngularLowerLimit(btVector3(std::max(low, -kPi), -swing1, -swing2));
    constraint->setAngularUpperLimit(btVector3(std::min(high, kPi), swing1, swing2));
    dynamics_->addConstraint(constraint.get(), true);
    record.constraint = std::move(constraint);
    record.bodyA = a;
    record.bodyB = b;
    if (!a->kinematic) a->body->activate(true);
    if (b && !b->kinematic) b->body->activate(true);
  }
}

void PhysicsScene::ProjectJoints() {
  for (auto& slot : joints_) {
    if (!slot || !slot->constraint) continue;
    JointRecord& record = *slot;
    const CharacterJoint& joint = *record.joint;
    if (!joint.enableProjection || record.bodyA->kinematic) continue;
    btRigidBody& a = *record.bodyA->body;
    btRigidBody* b = record.bodyB ? record.bodyB->body.get() : nullptr;
    const btVector3 pa = a.getWorldTransform() * record.constraint->getFrameOffsetA().getOrigin();
    const btVector3 pb = b ? b->getWorldTransform() * record.pivotInB : record.pivotInB;
    const btVector3 gap = pb - pa;
    const float distance = static_cast<float>(gap.length());
    if (distance <= joint.projectionDistance || !(distance > 0)) continue;
    // Put the body back onto the anchor and drop its motion away from it.
    btTransform moved = a.getWorldTransform();
    moved.getOrigin() += gap * ((distance - joint.projectionDistance) / distance);
    a.setWorldTransform(moved);
    a.setInterpolationWorldTransform(moved);
    const btVector3 direction = gap / distance;
    btVector3 relative = a.getVelocityInLocalPoint(pa - a.getCenterOfMassPosition());
    if (b) relative -= b->getVelocityInLocalPoint(pb - b->getCenterOfMassPosition());
    const float away = static_cast<float>(-relative.dot(direction));
    if (away > 0) a.setLinearVelocity(a.getLinearVelocity() + direction * away);
  }
}

// --- the step ---------------------------------------------------------------------------

void PhysicsScene::Sync() {
  if (needsCompaction_) Compact();
  // Bodies exist before their colliders are sorted into them.
  for (auto& body : bodies_) {
    if (body && !body->body) CreateBody(*body);
  }
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    if (colliders_[i]) SyncCollider(*colliders_[i]);
  }
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (bodies_[i]) SyncBody(*bodies_[i]);
  }
  for (auto& body : bodies_) {
    if (body) {
      UpdateFollowers(*body);
      if (!body->wheels.empty()) UpdateSprungMasses(*body);
    }
  }
  SyncJoints();
  structureDirty_ = false;
}

void PhysicsScene::PrepareQuery() {
  if (!structureDirty_) return;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    ColliderRecord* record = colliders_[i].get();
    if (!record) continue;
    if (!record->built) {
      SyncCollider(*record);
    } else if (record->object && !record->placed) {
      PlaceOwnObject(*record, true);
    }
  }
  for (auto& body : bodies_) {
    if (!body) continue;
    PlaceNewBody(*body);
    UpdateFollowers(*body);
  }
  structureDirty_ = false;
}

void PhysicsScene::Substep(float h, int index, int count) {
  const btVector3 g = ToBt(gravity);
  for (auto& slot : bodies_) {
    if (!slot || !slot->body || !slot->inWorld) continue;
    BodyRecord& record = *slot;
    btRigidBody& body = *record.body;
    if (record.kinematic) {
      if (record.sweeping) {
        const float t = static_cast<float>(index + 1) / static_cast<float>(count);
        btTransform frame;
        frame.setOrigin(record.sweepFrom.getOrigin().lerp(record.sweepTo.getOrigin(), t));
        frame.setRotation(record.sweepFrom.getRotation().slerp(record.sweepTo.getRotation(), t));
        body.setWorldTransform(frame);
      }
      continue;
    }
    if (!body.isActive()) continue;
    const RigidBody& rb = *record.rb;
    btVector3 v = body.getLinearVelocity();
    btVector3 w = body.getAngularVelocity();
    if (rb.useGravity) v += g * h * body.getLinearFactor();
    v /= 1 + std::max(0.0f, rb.drag) * h;
    w /= 1 + std::max(0.0f, rb.angularDrag) * h;
    const float maxW = std::max(0.0f, rb.maxAngularVelocity);
    if (w.length2() > maxW * maxW) w *= maxW / w.length();
    body.setLinearVelocity(v);
    body.setAngularVelocity(w);
    if (!record.stepForce.isZero()) body.applyCentralForce(record.stepForce);
    if (!record.stepTorque.isZero()) body.applyTorque(record.stepTorque);
  }
  for (auto& slot : bodies_) {
    if (slot && slot->body && slot->inWorld && !slot->wheels.empty()) StepWheels(*slot, h);
  }
  for (auto& slot : bodies_) {
    if (!slot || !slot->body) continue;
    UpdateFollowers(*slot);
    slot->preVelocity = slot->body->getLinearVelocity();
    slot->preOrigin = slot->body->getWorldTransform().getOrigin();
  }
  dynamics_->stepSimulation(h, 0, h);
  for (auto& slot : bodies_) {
    if (slot && slot->body && slot->inWorld && slot->ccd && !slot->kinematic)
      ClampFastMotion(*slot);
  }
  ScanManifolds();
}

void PhysicsScene::WriteBack() {
  std::vector<BodyRecord*> order;
  for (auto& slot : bodies_) {
    if (!slot || !slot->body || !slot->inWorld) continue;
    int depth = 0;
    for (const Object* o = slot->rb->object().transform.Parent(); o; o = o->transform.Parent()) {
      ++depth;
    }
    slot->depth = depth;
    order.push_back(slot.get());
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
  for (BodyRecord* record : order) {
    RigidBody& rb = *record->rb;
    btRigidBody& body = *record->body;
    Transform& t = rb.object().transform;
    rb.previousPosition_ = rb.latestPosition_;
    rb.previousRotation_ = rb.latestRotation_;
    if (record->kinematic) {
      if (record->writeBackTarget)
        t.SetPositionAndRotation(record->targetPosition, record->targetRotation);
      if (record->sweeping) {
        body.setWorldTransform(record->sweepTo);
      }
    } else if (body.isActive() || !(t.Position() == record->lastPosition)) {
      const btTransform frame = BodyObjectTransform(*record);
      t.SetPosition(FromBt(frame.getOrigin()));
      t.SetRotation(FromBt(frame.getRotation()));
    }
    record->lastPosition = t.Position();
    record->lastRotation = t.Rotation();
    rb.latestPosition_ = record->lastPosition;
    rb.latestRotation_ = record->lastRotation;
    rb.sleeping_ = !record->kinematic && !body.isActive();
    if (rb.sleeping_) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    }
    rb.velocity_ = FromBt(body.getLinearVelocity());
    rb.angularVelocity_ = FromBt(body.getAngularVelocity());
  }
}

int PhysicsScene::SubstepCount(float dt) const {
  // As many substeps as the fastest awake body needs to move at most kTravelPerSubstep in
  // each (a body at rest takes one), up to one per maxSubstep of the step; every one while
  // an awake body runs on wheels.
  const int most = std::max(1, static_cast<int>(std::ceil(dt / maxSubstep - 1e-4f)));
  float fastest = 0;
  for (const auto& slot : bodies_) {
    if (!slot || !slot->body || !slot->inWorld || !slot->body->isActive()) continue;
    const btRigidBody& body = *slot->body;
    float reach = 0.5f;
    if (slot->hasSolids) {
      btVector3 min, max;
      slot->compound->getAabb(btTransform::getIdentity(), min, max);
      reach = static_cast<float>(0.5f * (max - min).length());
    }
    float speed = static_cast<float>(body.getLinearVelocity().length() +
                                     body.getAngularVelocity().length() * std::min(reach, 3.0f));
    if (slot->kinematic && slot->sweeping) {
      speed = std::max(
          speed, static_cast<float>(
                     (slot->sweepTo.getOrigin() - slot->sweepFrom.getOrigin()).length() / dt));
    }
    // Wheels (springs, tyre grip) always take every substep, so a vehicle behaves the
    // same at any speed.
    if (!slot->wheels.empty()) return most;
    fastest = std::max(fastest, speed);
  }
  const int needed = static_cast<int>(std::ceil(fastest * dt / kTravelPerSubstep));
  return std::clamp(needed, 1, most);
}

void PhysicsScene::Step(float dt) {
  if (!(dt > 0)) return;
  const double now = world_->Time();
  if (simulatedTime > now || now - simulatedTime > 9.0 * dt) simulatedTime = now - dt;
  lastStep = dt;
  std::vector<ContactEvent> events = std::move(deferred_);
  deferred_.clear();
  dispatching_ = true;  // anything ended while syncing is told after the step
  Sync();
  const int count = SubstepCount(dt);
  const float h = dt / static_cast<float>(count);
  for (auto& pair : pairs_) pair.second.touchedThisStep = false;
  for (int i = 0; i < count; ++i) Substep(h, i, count);
  ProjectJoints();
  WriteBack();
  ++stepCount;
  simulatedTime += dt;
  std::vector<ContactEvent> stepEvents;
  FinishStepContacts(stepEvents);
  for (auto& e : deferred_) events.push_back(std::move(e));
  deferred_.clear();
  for (auto& e : stepEvents) events.push_back(std::move(e));
  dispatching_ = false;
  Deliver(events);
}

}  // namespace roam::platform::detail
