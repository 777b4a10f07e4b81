// Joints in the simulation: built from the components, released, and projected back
// onto their anchors after a step.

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

// A rope from a point of body A to a point of body B: taut at its length it pulls the two
// no farther apart, nearer it hangs slack and holds nothing. One row of the solver whose
// impulse only pulls: while slack it lets the ends part by no more than the slack left in
// the step, so a rope going taut stops them at its length instead of letting them overrun
// it and springing them back.
class RopeConstraint final : public btTypedConstraint {
 public:
  RopeConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotInA,
                 const btVector3& pivotInB, btScalar length)
      : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b),
        pivotInA_(pivotInA),
        pivotInB_(pivotInB),
        length_(length) {}

  void getInfo1(btConstraintInfo1* info) override {
    info->m_numConstraintRows = Where().distance > kShortest ? 1 : 0;
    info->nub = 0;
  }

  void getInfo2(btConstraintInfo2* info) override {
    const Ends ends = Where();
    const btVector3 along = (ends.b - ends.a) / ends.distance;
    const btVector3 turnA = (ends.a - m_rbA.getCenterOfMassPosition()).cross(along);
    const btVector3 turnB = (ends.b - m_rbB.getCenterOfMassPosition()).cross(along);
    for (int i = 0; i < 3; ++i) {
      info->m_J1linearAxis[i] = along[i];
      info->m_J1angularAxis[i] = turnA[i];
      info->m_J2linearAxis[i] = -along[i];
      info->m_J2angularAxis[i] = -turnB[i];
    }
    const btScalar stretch = ends.distance - length_;
    info->m_constraintError[0] = info->fps * (stretch < 0 ? 1 : info->erp) * stretch;
    info->m_lowerLimit[0] = 0;
    info->m_upperLimit[0] = SIMD_INFINITY;
  }

  void setParam(int /*num*/, btScalar /*value*/, int /*axis*/) override {}
  btScalar getParam(int /*num*/, int /*axis*/) const override { return 0; }

 private:
  static constexpr btScalar kShortest = 1e-4f;  // m: closer, the rope has no direction

  struct Ends {
    btVector3 a, b;
    btScalar distance;
  };
  Ends Where() const {
    const btVector3 a = m_rbA.getCenterOfMassTransform() * pivotInA_;
    const btVector3 b = m_rbB.getCenterOfMassTransform() * pivotInB_;
    return {a, b, (b - a).length()};
  }

  btVector3 pivotInA_;
  btVector3 pivotInB_;
  btScalar length_;
};

}  // namespace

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
    const bool slack = joint.slack && b;  // a rope needs something at its other end
    const bool changed = a != record.bodyA || b != record.bodyB ||
                         !(joint.anchor == record.anchor) || !(joint.axis == record.axis) ||
                         !(joint.swingAxis == record.swingAxis) || limits != record.limits ||
                         slack != record.slack;
    if (record.constraint && changed) ReleaseJoint(record);
    if (record.constraint || !a || !a->body || (b && !b->body)) continue;

    record.anchor = joint.anchor;
    record.axis = joint.axis;
    record.swingAxis = joint.swingAxis;
    record.limits = limits;
    record.slack = slack;
    record.bodyA = a;
    record.bodyB = b;
    if (!a->kinematic) a->body->activate(true);
    if (b && !b->kinematic) b->body->activate(true);
    const Vec3 scaleA = a->rb->object().transform.LossyScale();
    record.pivotInA = ToBt(Scale(scaleA, joint.anchor)) - ToBt(a->com);
    if (slack) {
      // From the anchor to the connected body's origin, as long as it is now.
      record.pivotInB = -ToBt(b->com);
      const btVector3 from = a->body->getWorldTransform() * record.pivotInA;
      const btVector3 to = b->body->getWorldTransform() * record.pivotInB;
      record.constraint = std::make_unique<RopeConstraint>(*a->body, *b->body, record.pivotInA,
                                                           record.pivotInB, (to - from).length());
      dynamics_->addConstraint(record.constraint.get(), true);
      continue;
    }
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
    const btTransform frameA(basis, record.pivotInA);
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
  }
}

void PhysicsScene::ProjectJoints() {
  for (auto& slot : joints_) {
    if (!slot || !slot->constraint) continue;
    JointRecord& record = *slot;
    const CharacterJoint& joint = *record.joint;
    if (!joint.enableProjection || record.slack || record.bodyA->kinematic) continue;
    btRigidBody& a = *record.bodyA->body;
    btRigidBody* b = record.bodyB ? record.bodyB->body.get() : nullptr;
    const btVector3 pa = a.getWorldTransform() * record.pivotInA;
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

}  // namespace roam::platform::detail
