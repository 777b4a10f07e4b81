// Rigid bodies in the simulation: mass properties, compound shapes, forces, and keeping
// each body in step with its object and fields.

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/physics_scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/world.h"

namespace roam::platform::detail {
namespace {

// Sleeping: a body slower than these for Bullet's deactivation time (2 s) goes to sleep.
constexpr float kSleepLinear = 0.08f;
// Radians per second. Bullet counts towards sleep only while the linear and the angular speed are
// both under their thresholds.
constexpr float kSleepAngular = 0.1f;
// A kinematic body moved further than this in one step is put there, not swept there.
constexpr float kSweepLimit = 5.0f;
constexpr float kSweepAngleLimit = 60.0f;

// An object scaled to zero on an axis gets 0 there instead of an infinite or NaN coordinate.
float SafeDivide(float a, float b) {
  return b == 0 ? 0 : a / b;
}

// Volumes serve as weights for sharing a body's mass among its solids. The capsule is read back
// from the Bullet shape, which already has the per-axis scale applied. Hulls and other kinds count
// as half their bounding box, so bounds of 2 × 1 × 1 give 1.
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

// Bullet places a body by its centre of mass, so the object's origin is found by stepping back by
// com along the body's own axes. This holds only while record.com is the centre the body was last
// placed with.
btTransform PhysicsScene::BodyObjectTransform(const BodyRecord& record) const {
  return record.body->getWorldTransform() * Translation(-ToBt(record.com));
}

// --- bodies -----------------------------------------------------------------------------

MassInputs PhysicsScene::MassInputsOf(const RigidBody& rb) {
  // These are the values ComputeMassProperties takes from the body and its object, apart from the
  // colliders. SyncBodyMass compares them with the stored copy, so a new input there must be added
  // here too or its changes go unnoticed.
  return {rb.mass,          rb.customCenterOfMass_,
          rb.centerOfMass_, rb.customInertia_,
          rb.inertia_,      rb.object().transform.LossyScale()};
}

// Shares the mass among the solids by volume, then derives the centre of mass and the inertia
// about it. The automatic values are stored on the rigid body even when custom ones override them;
// the record is left for ApplyMassProperties to update.
MassProperties PhysicsScene::ComputeMassProperties(BodyRecord& record) {
  RigidBody& rb = *record.rb;
  // Bullet treats a mass of 0 as immovable, so a dynamic body keeps a tiny positive one.
  const float mass = std::max(rb.mass.Get(), 1e-6f);
  const Vec3 objectScale = rb.object().transform.LossyScale();
  std::vector<float> volumes;
  float total = 0;
  for (ColliderRecord* solid : record.solids) {
    const float v = std::max(0.0f, ShapeVolume(solid->desc, solid->scale, solid->shape.get()));
    volumes.push_back(v);
    total += v;
  }
  // Without any positive volume to weigh by, each solid gets the same share. Otherwise volumes 1
  // and 3 split a mass of 8 into 2 and 6. With no solids count is 0, but the loops that divide by
  // it do not run.
  const bool equalShares = !(total > 0);
  const float count = static_cast<float>(record.solids.size());
  Vec3 autoCom;
  for (std::size_t i = 0; i < record.solids.size(); ++i) {
    const float w = equalShares ? 1 / count : volumes[i] / total;
    const btTransform frame = record.solids[i]->localInBody * record.solids[i]->shapeOffset;
    autoCom += FromBt(frame.getOrigin()) * w;
  }
  // autoCom is in world units along the object's axes, while the rigid body's fields are in
  // unscaled local units: divide on the way out here, multiply on the way in for a custom centre.
  rb.autoCenterOfMass_ =
      Vec3(SafeDivide(autoCom.x, objectScale.x), SafeDivide(autoCom.y, objectScale.y),
           SafeDivide(autoCom.z, objectScale.z));
  const Vec3 com = rb.customCenterOfMass_ ? Scale(objectScale, rb.centerOfMass_) : autoCom;

  Vec3 inertia;
  // With no solid to derive it from, the inertia is a fixed multiple of the mass, so the body can
  // still be turned by torques.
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
      // The shape's inertia is about its own axes; R · I · Rᵀ turns it into the body's axes so
      // that the solids can be summed.
      btMatrix3x3 rotated = r * diag * r.transpose();
      const btVector3 d = frame.getOrigin() - ToBt(com);
      for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
          // Parallel axis theorem: moves the inertia from the shape's origin to the body's centre
          // of mass. With m = 3 and d = (2, 0, 0) it adds nothing about x and 12 about y and z.
          rotated[a][b] += m * ((a == b ? d.length2() : 0) - d[a] * d[b]);
        }
      }
      sum = btMatrix3x3(sum[0] + rotated[0], sum[1] + rotated[1], sum[2] + rotated[2]);
    }
    // Bullet takes one moment per body axis, so only the diagonal of the sum is kept.
    inertia = Vec3(static_cast<float>(sum[0][0]), static_cast<float>(sum[1][1]),
                   static_cast<float>(sum[2][2]));
  }
  // Bullet reads a zero moment as an axis that cannot be turned, so automatic values stay above
  // zero.
  const float floor = 1e-6f * mass;
  inertia =
      Vec3(std::max(inertia.x, floor), std::max(inertia.y, floor), std::max(inertia.z, floor));
  rb.autoInertia_ = inertia;
  return {com, rb.customInertia_ ? Abs(rb.inertia_) : inertia, mass, total};
}

// Updates the record only. The caller still has to hand mass and inertia to the Bullet body and,
// if com changed, move the body to the new centre.
void PhysicsScene::ApplyMassProperties(BodyRecord& record, const MassProperties& properties) {
  record.com = properties.com;
  record.inertia = properties.inertia;
  record.mass = properties.mass;
  record.totalVolume = properties.totalVolume;
  record.massInputs = MassInputsOf(*record.rb);
}

// Builds a new compound from the current solids and puts it on the body, taking the body out of
// the world meanwhile. ReleaseCollider relies on this to drop a shape before destroying it.
void PhysicsScene::RebuildBodyShape(BodyRecord& record) {
  if (!record.emptyShape) record.emptyShape = std::make_unique<btSphereShape>(0.05f);
  // Keep the object where it is while the centre of mass moves.
  btTransform objectFrame = btTransform::getIdentity();
  // Must come before ApplyMassProperties, which overwrites the old com that this pose is computed
  // from.
  if (record.body) objectFrame = BodyObjectTransform(record);
  ApplyMassProperties(record, ComputeMassProperties(record));
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(record.solids.size()));
  for (std::size_t i = 0; i < record.solids.size(); ++i) {
    ColliderRecord& solid = *record.solids[i];
    solid.childIndex = static_cast<int>(i);
    // The compound's origin is the centre of mass, so children are shifted back by it: with com at
    // (0, 1, 0), a solid at (0, 3, 0) becomes a child at (0, 2, 0).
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
  // Removal discards the cached pairs and contacts, which refer to the old compound's children.
  if (wasInWorld) RemoveBodyFromWorld(record);
  btRigidBody& body = *record.body;
  // The body has to point at the new shape before the old compound is destroyed by the move below.
  // A body without solids gets the small sphere, since Bullet needs some shape, and the flag below
  // keeps it from pushing anything.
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
  // Bullet derives a kinematic body's velocity from the gap between these two transforms, so both
  // are set and the shift of centre does not count as motion.
  body.setInterpolationWorldTransform(frame);
  if (record.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    body.setMassProps(record.mass, ToBt(record.inertia));
  }
  // The world inertia is cached from the local inertia and the orientation, and both may just have
  // been set.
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
    // The last argument puts off recomputing the compound's bounds, which is done once after the
    // loop.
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
  // The broad phase still holds the bounds from before the children moved.
  if (record.inWorld) dynamics_->updateSingleAabb(&body);
  record.childMoved = false;
}

void PhysicsScene::AddBodyToWorld(BodyRecord& record) {
  if (record.inWorld || !record.body) return;
  // The filters are given explicitly because Bullet would otherwise put static and kinematic
  // bodies in a group of their own.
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

// Empties the queue of forces from game code. Force and Acceleration add up in stepForce and
// stepTorque, while Impulse and VelocityChange alter the body's velocity at once. It therefore has
// to run after SyncBodyMotion has written the velocities, which would otherwise overwrite those
// changes.
void PhysicsScene::ApplyPendingForces(BodyRecord& record) {
  RigidBody& rb = *record.rb;
  btRigidBody& body = *record.body;
  if (record.kinematic) {
    // Dropped rather than kept, so that they do not all act at once if the body becomes dynamic
    // later.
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
          // The inertia is stored along the body's axes, hence the turn there and back. Unrotated,
          // an inertia of (2, 1, 1) and an acceleration of (3, 0, 0) give a torque of (6, 0, 0).
          record.stepTorque += basis * (local * ToBt(record.inertia));
          break;
        }
        case ForceMode::Impulse:
          body.applyTorqueImpulse(v);
          break;
        case ForceMode::VelocityChange:
          // Setting a velocity directly bypasses the factors, so they are applied here to keep
          // frozen axes still.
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
          // An impulse of mass times v changes the centre's velocity by v on free axes, and the
          // arm adds the matching spin. A mass of 4 and a v of (0, 2, 0) make an impulse of (0, 8,
          // 0).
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

// Makes a dynamic body on the placeholder sphere, outside the world and not yet placed. The flags
// set at the end leave the real shape and the pose to PlaceNewBody or to the steps of SyncBody.
void PhysicsScene::CreateBody(BodyRecord& record) {
  RigidBody& rb = *record.rb;
  {
    ApplyMassProperties(record, ComputeMassProperties(record));
    if (!record.emptyShape) record.emptyShape = std::make_unique<btSphereShape>(0.05f);
    btRigidBody::btRigidBodyConstructionInfo info(record.mass, nullptr, record.emptyShape.get(),
                                                  ToBt(record.inertia));
    record.body = std::make_unique<btRigidBody>(info);
    // Lets code that holds only the Bullet object find its record, so the record must stay at this
    // address while the body exists.
    record.body->setUserPointer(&record);
    record.body->setUserIndex(static_cast<int>(ObjectKind::Body));
    record.body->setCollisionFlags(record.body->getCollisionFlags() |
                                   btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    record.body->setFlags(record.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    record.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    record.body->setDamping(0, 0);
    // Starts as dynamic whatever the field says; SyncBodyKind then sees the difference and makes
    // the full switch.
    record.kinematic = false;
    record.layer = rb.object().Layer();
    record.shapeDirty = true;
    record.placed = false;
  }
}

// Gets a body into the world at its object's pose without the rest of SyncBody. The shape comes
// before the pose, because the rebuild settles the centre of mass that the pose is offset by.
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
    // Equal previous and latest poses leave nothing to interpolate from before the body existed.
    rb.previousPosition_ = rb.latestPosition_ = record.lastPosition;
    rb.previousRotation_ = rb.latestRotation_ = record.lastRotation;
    record.placed = true;
  }
  AddBodyToWorld(record);
}

// Brings the Bullet body up to date with its object and fields before a step. The order matters: a
// change of kind marks the shape dirty, the mass step settles the compound and its centre, and the
// limits and the pose use those. Motion comes last, once the body is in the world.
void PhysicsScene::SyncBody(BodyRecord& record) {
  if (!record.body) CreateBody(record);
  record.changed = false;
  record.dormant = false;
  const Transform& t = record.rb->object().transform;
  if (t.HierarchyVersion() != record.depthHierarchy) {
    record.depthHierarchy = t.HierarchyVersion();
    int depth = 0;
    // Counts ancestors: 0 for a root object, 2 for a grandchild. A new depth also marks the write
    // order as out of date.
    for (const Object* o = t.Parent(); o; o = o->transform.Parent()) ++depth;
    if (depth != record.depth) writeOrderDirty_ = true;
    record.depth = depth;
  }
  // Each part says whether what it found changed should wake the body; all of them run.
  bool wake = record.rb->wakeRequested_;
  // The call stands on the left of || so that an earlier true cannot skip it.
  wake = SyncBodyKind(record) || wake;
  wake = SyncBodyMass(record) || wake;
  wake = SyncBodyLimits(record) || wake;
  wake = SyncBodyPose(record) || wake;
  AddBodyToWorld(record);
  SyncBodyMotion(record, wake);
}

// Kinematic or dynamic, and the layer.
bool PhysicsScene::SyncBodyKind(BodyRecord& record) {
  RigidBody& rb = *record.rb;
  btRigidBody& body = *record.body;
  bool wake = false;
  const bool kinematic = rb.isKinematic;
  if (kinematic != record.kinematic) {
    record.kinematic = kinematic;
    // Bullet sorts a body into its lists when it is added, so a change of kind needs a removal and
    // a new addition. SyncBody adds it again after the shape is rebuilt, which spares the rebuild
    // a removal of its own.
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
      // A plain setActivationState has no effect on a body with deactivation disabled, so the
      // state is forced.
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
    }
    record.shapeDirty = true;  // mass properties change
    wake = true;
  }
  const int layer = rb.object().Layer();
  if (layer != record.layer) {
    record.layer = layer;
    // Out of the world there is no proxy to refresh; the next addition creates one.
    if (record.inWorld) RefreshProxy(body);
  }
  return wake;
}

// The compound and the mass properties, rebuilt or refreshed only when something they
// come from changed.
bool PhysicsScene::SyncBodyMass(BodyRecord& record) {
  RigidBody& rb = *record.rb;
  btRigidBody& body = *record.body;
  bool wake = false;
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
      // A kinematic body keeps its zero mass in Bullet. The record holds the real values, and the
      // rebuild on turning dynamic computes them afresh.
      if (!record.kinematic) {
        body.setMassProps(record.mass, ToBt(record.inertia));
        body.updateInertiaTensor();
      }
    }
    wake = true;
  }
  record.childMoved = false;
  return wake;
}

// Frozen axes and the sphere continuous collision sweeps.
bool PhysicsScene::SyncBodyLimits(BodyRecord& record) {
  RigidBody& rb = *record.rb;
  btRigidBody& body = *record.body;
  bool wake = false;
  if (rb.constraints != record.constraints) {
    record.constraints = rb.constraints;
    wake = true;
  }
  const int c = record.constraints;
  // A factor of 0 cancels motion on that world axis: FreezePositionY alone gives (1, 0, 1).
  body.setLinearFactor(btVector3((c & RigidBodyConstraints::FreezePositionX) ? 0 : 1,
                                 (c & RigidBodyConstraints::FreezePositionY) ? 0 : 1,
                                 (c & RigidBodyConstraints::FreezePositionZ) ? 0 : 1));
  body.setAngularFactor(btVector3((c & RigidBodyConstraints::FreezeRotationX) ? 0 : 1,
                                  (c & RigidBodyConstraints::FreezeRotationY) ? 0 : 1,
                                  (c & RigidBodyConstraints::FreezeRotationZ) ? 0 : 1));
  // While continuous collision is on, the radius is worked out on each sync, since the compound
  // may have changed size.
  if (rb.continuousCollision != record.ccd || rb.continuousCollision) {
    record.ccd = rb.continuousCollision;
    if (record.ccd && record.hasSolids) {
      btVector3 min, max;
      record.compound->getAabb(btTransform::getIdentity(), min, max);
      const btVector3 size = max - min;
      const float smallest = static_cast<float>(std::min({size.x(), size.y(), size.z()}));
      // A little under half the smallest side, so the sphere stays within the bounds: 1 × 2 × 3
      // gives 0.45.
      record.ccdRadius = 0.45f * smallest;
    } else {
      record.ccdRadius = 0;
    }
  }
  return wake;
}

// Game code (or a parent) moved the object, or asked for a move.
bool PhysicsScene::SyncBodyPose(BodyRecord& record) {
  RigidBody& rb = *record.rb;
  btRigidBody& body = *record.body;
  bool wake = false;
  const Transform& t = rb.object().transform;
  const Vec3 position = t.Position();
  const Quat rotation = t.Rotation();
  const bool moved =
      !record.placed || !(position == record.lastPosition) || !(rotation == record.lastRotation);
  const bool moveRequest = rb.hasMovePosition_ || rb.hasMoveRotation_;
  // A request for only a position or only a rotation takes the other half from the object.
  // Requests are used once and then cleared.
  const Vec3 targetPosition = rb.hasMovePosition_ ? rb.movePosition_ : position;
  const Quat targetRotation = rb.hasMoveRotation_ ? rb.moveRotation_ : rotation;
  rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
  record.sweeping = false;
  record.writeBackTarget = false;
  if (moved || moveRequest) {
    const btTransform target = ToBt(targetPosition, targetRotation) * Translation(ToBt(record.com));
    const btTransform current = body.getWorldTransform();
    // Either limit is enough for a jump: a kinematic body moved by 3 with a small turn is swept,
    // one moved by 6 is put in place.
    const bool farJump = (current.getOrigin() - target.getOrigin()).length() > kSweepLimit ||
                         Angle(FromBt(current.getRotation()), targetRotation) > kSweepAngleLimit;
    // Only the end points are recorded here, and the body stays at its current pose. A dynamic
    // body, or one not yet placed, goes straight to the target.
    if (record.kinematic && record.placed && !farJump) {
      record.sweeping = true;
      record.sweepFrom = current;
      record.sweepTo = target;
    } else {
      body.setWorldTransform(target);
      body.setInterpolationWorldTransform(target);
      if (record.kinematic) {
        // Speed left from an earlier sweep would otherwise push whatever touches the body at its
        // new place.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
      }
    }
    if (moveRequest) {
      // The object itself has not moved yet, so the target is kept for writing to it later.
      record.writeBackTarget = true;
      record.targetPosition = targetPosition;
      record.targetRotation = targetRotation;
    }
    // The object's own pose is stored, not the requested one, because the next sync compares it
    // with the object's transform.
    record.lastPosition = position;
    record.lastRotation = rotation;
    if (!record.placed) {
      rb.previousPosition_ = rb.latestPosition_ = targetPosition;
      rb.previousRotation_ = rb.latestRotation_ = targetRotation;
    }
    record.placed = true;
    wake = true;
  }
  return wake;
}

// Velocities as game code left them, gravity, waking and sleeping, and this step's forces.
void PhysicsScene::SyncBodyMotion(BodyRecord& record, bool wake) {
  RigidBody& rb = *record.rb;
  btRigidBody& body = *record.body;
  // A sleeping body has no velocity unless woken.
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
  // Passing true wakes the body regardless of its flags and restarts its sleep timer.
  if (wake && !record.kinematic) body.activate(true);
  rb.wakeRequested_ = false;
  // Handled after waking, so a sleep request wins over a wake in the same step.
  if (rb.sleepRequested_ && !record.kinematic) {
    body.setActivationState(ISLAND_SLEEPING);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  rb.sleepRequested_ = false;

  // The totals cover one step, so they start from zero before the queue is added.
  record.stepForce = btVector3(0, 0, 0);
  record.stepTorque = btVector3(0, 0, 0);
  ApplyPendingForces(record);
}

// Triggers are not part of the compound; each is a collision object of its own that has to be
// carried to the body's pose. Their offsets are relative to the object, not to the centre of mass.
// One not yet in the world is added after its transform is set, so its first bounds are right.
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

// Wakes the dynamic bodies whose broad phase bounds touch the box. Kinematic ones are passed over,
// as they never sleep.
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
  // Reaches bodies that rest with a small gap to the box instead of overlapping it.
  const btVector3 margin(0.05f, 0.05f, 0.05f);
  broadphase_->aabbTest(min - margin, max + margin, waker);
}

}  // namespace roam::platform::detail
