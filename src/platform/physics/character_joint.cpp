/*
 * Registers the joint with the world's physics scene on enable and takes it out on disable or
 * destruction. In between, `record_` is the scene's entry for it, which the joint itself only
 * reads.
 */
#include "platform/physics/character_joint.h"

#include "platform/physics/detail/physics_scene.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
  // A record still set means the scene knows this joint, so it must leave before its memory goes;
  // the physics service may be gone by then.
  if (record_) {
    if (auto* physics = world().FindService<PhysicsWorld>()) physics->scene().Remove(*this);
  }
}

bool CharacterJoint::IsConnected() const {
  // A record without a constraint is registered but holds nothing.
  return record_ && record_->constraint;
}

void CharacterJoint::Reflect(Reflector& reflector) {
  reflector.Field("connectedBody", connectedBody);
  reflector.Field("anchor", anchor);
  reflector.Field("axis", axis);
  reflector.Field("swingAxis", swingAxis);
  reflector.Field("lowTwistLimit", lowTwistLimit);
  reflector.Field("highTwistLimit", highTwistLimit);
  reflector.Field("swing1Limit", swing1Limit);
  reflector.Field("swing2Limit", swing2Limit);
  reflector.Field("enableProjection", enableProjection);
  reflector.Field("projectionDistance", projectionDistance);
  reflector.Field("slack", slack);
}

void CharacterJoint::OnEnable() {
  PhysicsWorld::Of(world()).scene().Add(*this);
}

void CharacterJoint::OnDisable() {
  if (auto* physics = world().FindService<PhysicsWorld>()) physics->scene().Remove(*this);
}

}  // namespace roam::platform
