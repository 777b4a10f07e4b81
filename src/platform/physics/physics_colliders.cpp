// Colliders in the simulation: building their Bullet shapes, placing static ones, and
// following their objects and bodies step by step.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/physics_scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/world.h"

namespace roam::platform::detail {

void PhysicsScene::ReleaseCollider(ColliderRecord& record) {
  if (record.object) {
    if (record.inWorld) {
      btVector3 min, max;
      record.object->getCollisionShape()->getAabb(record.object->getWorldTransform(), min, max);
      if (record.broadphaseOnly) {
        RemoveFromBroadphase(*record.object);
      } else {
        dynamics_->removeCollisionObject(record.object.get());
      }
      if (!record.trigger) WakeInBox(min, max);
    }
    record.object.reset();
    record.inWorld = false;
  }
  // Its resting pairs may now have a side on a body that is awake.
  restCheckDue_ = true;
  if (BodyRecord* body = record.body) {
    Changed(*body);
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

// Bullet keeps a margin round convex shapes: a box's is a fraction of its smallest side,
// and its outer size stays the one asked for.
std::unique_ptr<btCollisionShape> MakeBoxShape(const ShapeDesc& desc, Vec3 s) {
  const btVector3 half = ToBt(Scale(desc.halfExtents, s));
  auto box = std::make_unique<btBoxShape>(half);
  const float smallest = static_cast<float>(std::min({half.x(), half.y(), half.z()}));
  box->setMargin(std::min(0.04f, std::max(0.001f, 0.2f * smallest)));
  // btBoxShape keeps its outer size whatever the margin; set the size again.
  box->setImplicitShapeDimensions(half - btVector3(1, 1, 1) * box->getMargin());
  return box;
}

// A capsule along its axis, its radius scaled by the larger of the other two axes.
std::unique_ptr<btCollisionShape> MakeCapsuleShape(const ShapeDesc& desc, Vec3 s) {
  const int axis = desc.direction;
  const float axisScale = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
  const float radialScale = axis == 0   ? std::max(s.y, s.z)
                            : axis == 1 ? std::max(s.x, s.z)
                                        : std::max(s.x, s.y);
  const float r = desc.radius * radialScale;
  const float cylinder = std::max(0.0f, desc.height * axisScale - 2 * r);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

// A mesh on a moving body is its convex hull; a static one keeps its triangles (those whose
// corners are valid and distinct), whose data the record holds for Bullet.
void BuildMeshShape(ColliderRecord& record, Vec3 s, bool onBody) {
  const ShapeDesc& desc = record.desc;
  if (!desc.vertices || desc.vertices->empty()) return;
  if (desc.kind == ShapeDesc::Kind::ConvexMesh || onBody) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& v : *desc.vertices) hull->addPoint(ToBt(Scale(v, s)), false);
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    record.shape = std::move(hull);
    return;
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
  if (record.meshIndices.empty()) return;
  record.meshArray = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(record.meshIndices.size() / 3), record.meshIndices.data(),
      static_cast<int>(3 * sizeof(int)), static_cast<int>(record.meshVertices.size()),
      const_cast<btScalar*>(&record.meshVertices[0].x()), static_cast<int>(sizeof(btVector3)));
  record.shape = std::make_unique<btBvhTriangleMeshShape>(record.meshArray.get(), true);
}

// A height field over a copy of its samples, offset so that sample (0, 0) sits at the
// collider's origin.
void BuildHeightFieldShape(ColliderRecord& record, Vec3 s) {
  const ShapeDesc& desc = record.desc;
  if (!desc.heights || desc.countX < 2 || desc.countZ < 2 || !(desc.cellSize > 0)) return;
  record.heightData = *desc.heights;
  const auto [minIt, maxIt] =
      std::minmax_element(record.heightData.begin(), record.heightData.end());
  const float minH = *minIt, maxH = std::max(*maxIt, *minIt + 0.001f);
  auto field = std::make_unique<btHeightfieldTerrainShape>(
      desc.countX, desc.countZ, record.heightData.data(), minH, maxH, 1, false);
  field->setLocalScaling(btVector3(desc.cellSize * s.x, s.y, desc.cellSize * s.z));
  // Bullet centres the grid on its bounds; ours starts at sample (0, 0).
  record.shapeOffset = Translation(btVector3(
      0.5f * static_cast<float>(desc.countX - 1) * desc.cellSize * s.x, 0.5f * (minH + maxH) * s.y,
      0.5f * static_cast<float>(desc.countZ - 1) * desc.cellSize * s.z));
  record.shape = std::move(field);
}

// The record's Bullet shape at its scale; none for a shape with nothing to collide with.
void BuildShape(ColliderRecord& record, bool onBody) {
  const Vec3 s = record.scale;
  const ShapeDesc& desc = record.desc;
  switch (desc.kind) {
    case ShapeDesc::Kind::Box:
      record.shape = MakeBoxShape(desc, s);
      break;
    case ShapeDesc::Kind::Sphere:
      record.shape = std::make_unique<btSphereShape>(desc.radius * std::max({s.x, s.y, s.z}));
      break;
    case ShapeDesc::Kind::Capsule:
      record.shape = MakeCapsuleShape(desc, s);
      break;
    case ShapeDesc::Kind::ConvexMesh:
    case ShapeDesc::Kind::TriangleMesh:
      BuildMeshShape(record, s, onBody);
      break;
    case ShapeDesc::Kind::HeightField:
      BuildHeightFieldShape(record, s);
      break;
    case ShapeDesc::Kind::Plane:
      record.shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
      break;
    case ShapeDesc::Kind::None:
      break;
  }
}

}  // namespace

void PhysicsScene::BuildCollider(ColliderRecord& record, BodyRecord* body) {
  record.shapeOffset = btTransform::getIdentity();
  record.body = body;
  record.built = true;
  if (record.wheel) {
    if (body) body->wheels.push_back(&record);
    return;
  }
  BuildShape(record, body != nullptr);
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

void PhysicsScene::AddToBroadphase(btCollisionObject& object) {
  // What btCollisionWorld::addCollisionObject does, less the list.
  btVector3 min, max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  object.setBroadphaseHandle(broadphase_->createProxy(
      min, max, object.getCollisionShape()->getShapeType(), &object,
      btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter, dispatcher_.get()));
}

void PhysicsScene::RemoveFromBroadphase(btCollisionObject& object) {
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
  broadphase_->destroyProxy(proxy, dispatcher_.get());
  object.setBroadphaseHandle(nullptr);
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
    // A solid one only in the broad phase, where bodies and rays find it: Bullet's step
    // goes through its list of objects several times a substep, and one that never moves
    // needs none of it.
    record.broadphaseOnly = !record.trigger;
    if (record.broadphaseOnly) {
      AddToBroadphase(*record.object);
    } else {
      dynamics_->addCollisionObject(record.object.get(), btBroadphaseProxy::DefaultFilter,
                                    btBroadphaseProxy::AllFilter);
    }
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

void PhysicsScene::SyncChangedColliders() {
  syncing_.swap(changed_);
  // In creation order, as they joined: the simulation then builds the same world whatever
  // order the changes came in.
  std::sort(syncing_.begin(), syncing_.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->slot < b->slot; });
  for (ColliderRecord* record : syncing_) {
    record->changed = false;
    SyncCollider(*record);
  }
  syncing_.clear();
}

void PhysicsScene::MarkCollidersUnder(const RigidBody& body) {
  std::vector<const Object*> pending{&body.object()};
  while (!pending.empty()) {
    const Object* object = pending.back();
    pending.pop_back();
    for (Component* component : object->Components()) {
      if (auto* collider = dynamic_cast<Collider*>(component); collider && collider->record_) {
        Changed(*collider->record_);
      }
    }
    for (const Object* child : object->transform.Children()) pending.push_back(child);
  }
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
  // A body asleep is looked at again when one of its colliders changed.
  if (record.body) Changed(*record.body);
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
  // A new centre moves the shape though the object stayed.
  PlaceOwnObject(record, record.center != collider.center);
  record.poseVersion = t.Version();
  record.center = collider.center;
}

}  // namespace roam::platform::detail
