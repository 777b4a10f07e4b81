// One physics step: the scene synced into Bullet, equal substeps, the poses written
// back, then the contact callbacks.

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

// Substeps: an awake body moves at most this far in one.
constexpr float kTravelPerSubstep = 0.08f;

}  // namespace

// --- the step ---------------------------------------------------------------------------

bool PhysicsScene::Idle(const BodyRecord& record) {
  // The `isActive` test catches a body Bullet has woken since it was marked dormant; a record with
  // no Bullet body is never idle, so it isn't skipped.
  return record.dormant && !record.changed && record.body && !record.body->isActive();
}

void PhysicsScene::Sync() {
  if (needsCompaction_) Compact();
  // Bodies exist before their colliders are sorted into them.
  for (auto& body : bodies_) {
    if (body && !body->body) CreateBody(*body);
  }
  SyncChangedColliders();
  for (auto& body : bodies_) {
    if (body && !Idle(*body)) SyncBody(*body);
  }
  // A separate pass, so each body that isn't idle has been through `SyncBody` before wheel loads
  // are shared out from its mass and centre of mass.
  for (auto& body : bodies_) {
    if (body && !Idle(*body)) {
      UpdateFollowers(*body);
      if (!body->wheels.empty()) UpdateSprungMasses(*body);
    }
  }
  SyncJoints();
  structureDirty_ = false;
}

// Gravity, drag and the spin limit are applied to the velocities first, then the wheels push, then
// Bullet solves. The wheels' damper subtracts this substep's gravity from the motion it reads, so
// gravity must already be in the velocity by then.
void PhysicsScene::Substep(float h, int index, int count) {
  const btVector3 g = ToBt(gravity);
  for (auto& slot : bodies_) {
    if (!slot || !slot->body || !slot->inWorld) continue;
    BodyRecord& record = *slot;
    btRigidBody& body = *record.body;
    if (record.kinematic) {
      if (record.sweeping) {
        // With four substeps t runs 0.25, 0.5, 0.75, 1, so the last one ends exactly on the
        // sweep's target.
        const float t = static_cast<float>(index + 1) / static_cast<float>(count);
        btTransform frame;
        frame.setOrigin(record.sweepFrom.getOrigin().lerp(record.sweepTo.getOrigin(), t));
        frame.setRotation(record.sweepFrom.getRotation().slerp(record.sweepTo.getRotation(), t));
        body.setWorldTransform(frame);
      }
      continue;
    }
    // A sleeping body is left alone, or gravity would build up velocity in it.
    if (!body.isActive()) continue;
    const RigidBody& rb = *record.rb;
    btVector3 v = body.getLinearVelocity();
    btVector3 w = body.getAngularVelocity();
    if (rb.useGravity) v += g * h * body.getLinearFactor();
    // Dividing instead of subtracting means that no drag, however large, can reverse the motion:
    // drag 2 with h = 0.02 divides by 1.04.
    v /= 1 + std::max(0.0f, rb.drag.Get()) * h;
    w /= 1 + std::max(0.0f, rb.angularDrag.Get()) * h;
    const float maxW = std::max(0.0f, rb.maxAngularVelocity.Get());
    // A limit of 7 halves a spin of 14. With a limit of 0 a body that isn't spinning fails the
    // test, so the division never sees a zero length.
    if (w.length2() > maxW * maxW) w *= maxW / w.length();
    body.setLinearVelocity(v);
    body.setAngularVelocity(w);
    // Bullet clears applied forces at the end of each `stepSimulation`, so the step's force and
    // torque are given again in every substep.
    if (!record.stepForce.isZero()) body.applyCentralForce(record.stepForce);
    if (!record.stepTorque.isZero()) body.applyTorque(record.stepTorque);
  }
  for (auto& slot : bodies_) {
    if (slot && slot->body && slot->inWorld && !slot->wheels.empty()) StepWheels(*slot, h);
  }
  for (auto& slot : bodies_) {
    if (!slot || !slot->body) continue;
    UpdateFollowers(*slot);
    // Taken after gravity and wheels but before the solver, which changes both values.
    slot->preVelocity = slot->body->getLinearVelocity();
    slot->preOrigin = slot->body->getWorldTransform().getOrigin();
  }
  // Zero as the maximum substep count makes Bullet advance once by exactly h, with no fixed-step
  // accumulator of its own.
  dynamics_->stepSimulation(h, 0, h);
  for (auto& slot : bodies_) {
    if (slot && slot->body && slot->inWorld && slot->ccd && !slot->kinematic)
      ClampFastMotion(*slot);
  }
  // Scanned in each substep, so a touch that is over before the step ends is still seen.
  ScanManifolds();
}

void PhysicsScene::WriteBack() {
  // Parents come before children, since moving a parent's transform carries its children along.
  // The list holds raw pointers to records owned by `bodies_`, so it must be marked dirty whenever
  // a record is added, removed or changes depth.
  if (writeOrderDirty_) {
    writeOrder_.clear();
    for (auto& slot : bodies_) {
      if (slot) writeOrder_.push_back(slot.get());
    }
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
    writeOrderDirty_ = false;
  }
  for (BodyRecord* record : writeOrder_) {
    // Checked here, not before the loop: a parent written back before it may have moved it.
    if (!record->body || !record->inWorld || Idle(*record)) continue;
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
      // A sleeping body also gets here if its transform is no longer where it was last written, as
      // when its parent was moved earlier in this loop; its simulated pose is then put back.
      const btTransform frame = BodyObjectTransform(*record);
      t.SetPosition(FromBt(frame.getOrigin()));
      t.SetRotation(FromBt(frame.getRotation()));
    }
    // Read back from the transform, not copied from Bullet, so that rounding in the transform
    // doesn't look like a move at the next comparison.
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
    // Its own pose written is no change to sync.
    record->changed = false;
    // A body that moved in the step in which it fell asleep isn't dormant yet; it takes another
    // step with an unchanged pose.
    record->dormant = rb.sleeping_ && rb.previousPosition_ == rb.latestPosition_ &&
                      rb.previousRotation_ == rb.latestRotation_;
    if (record->dormant) {
      record->preVelocity = btVector3(0, 0, 0);
      record->preOrigin = body.getWorldTransform().getOrigin();
    }
  }
}

// The small 1e-4 absorbs rounding: a quotient of 4.00001 gives 4 substeps, not 5.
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
      // Half the diagonal of the shape's box bounds how far a point lies from the box's middle: a
      // 2 × 2 × 1 box gives 1.5. Below, spin counts at a reach of 3 at most, so a very long body
      // doesn't demand endless substeps.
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
  // At 10 m/s and dt = 0.02 a body travels 0.2, which over 0.08 is 2.5, so 3 substeps. The clamp
  // lifts a resting scene's 0 to 1, and at the upper limit a fast body may travel further per
  // substep.
  const int needed = static_cast<int>(std::ceil(fastest * dt / kTravelPerSubstep));
  return std::clamp(needed, 1, most);
}

void PhysicsScene::Step(float dt) {
  // Written this way round, the test also turns away NaN.
  if (!(dt > 0)) return;
  const double now = world_->Time();
  // A clock ahead of the world's, or more than nine steps behind, restarts one step back: at now =
  // 10 and dt = 0.02, 9.7 becomes 9.98 and this step ends at 10.
  if (simulatedTime > now || now - simulatedTime > 9.0 * dt) simulatedTime = now - dt;
  lastStep = dt;
  std::vector<ContactEvent> events = std::move(deferred_);
  deferred_.clear();
  dispatching_ = true;  // anything ended while syncing is told after the step
  Sync();
  const int count = SubstepCount(dt);
  const float h = dt / static_cast<float>(count);
  for (int i = 0; i < count; ++i) Substep(h, i, count);
  // Before the write-back, so the poses written include the joint corrections.
  ProjectJoints();
  WriteBack();
  ++stepCount;
  simulatedTime += dt;
  std::vector<ContactEvent> stepEvents;
  FinishStepContacts(stepEvents);
  // Events go out in order: those waiting from before the step, those deferred during it, then the
  // step's own contacts.
  for (auto& e : deferred_) events.push_back(std::move(e));
  deferred_.clear();
  for (auto& e : stepEvents) events.push_back(std::move(e));
  dispatching_ = false;
  // Runs last and on a local list, so callbacks see the written poses and can't disturb the list
  // by deferring new events.
  Deliver(events);
}

}  // namespace roam::platform::detail
