/*
 * Shared part of the colliders: enabling enters one in the physics scene, disabling takes it out,
 * and setting changes are passed on through `record_`, null while unregistered.
 */
#include "platform/physics/collider.h"

#include "platform/physics/detail/physics_scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {

Collider::~Collider() {
  // Normally OnDisable has unregistered the collider already.
  if (record_) {
    if (auto* physics = world().FindService<PhysicsWorld>()) physics->scene().Remove(*this);
  }
}

RigidBody* Collider::attachedRigidBody() const {
  return detail::PhysicsScene::AttachedBody(*this);
}

std::string Collider::MaterialName() const {
  return material.name + " (Instance)";
}

bool Collider::GetBounds(Vec3& min, Vec3& max) const {
  btVector3 lo, hi;
  // On false, `min` and `max` keep the caller's values.
  if (!record_ || !detail::PhysicsScene::Bounds(*record_, lo, hi)) return false;
  min = detail::FromBt(lo);
  max = detail::FromBt(hi);
  return true;
}

// A free function, so a setting can report with Collider only forward declared.
void NoteSettingChanged(Collider& collider) {
  collider.SettingsChanged();
}

void Collider::SettingsChanged() {
  // Unregistered, there is no record to mark and the call does nothing.
  if (record_) detail::PhysicsScene::Changed(*record_);
}

void Collider::Reflect(Reflector& reflector) {
  isTrigger.Reflect(reflector, "isTrigger");
  center.Reflect(reflector, "center");
  // Plain fields without a change notice, unlike the two settings above: contacts read the
  // material directly.
  reflector.Field("materialName", material.name);
  reflector.Field("friction", material.friction);
  reflector.Field("bounciness", material.bounciness);
}

void Collider::OnEnable() {
  PhysicsWorld::Of(world()).scene().Add(*this);
}

void Collider::OnDisable() {
  if (auto* physics = world().FindService<PhysicsWorld>()) physics->scene().Remove(*this);
}

}  // namespace roam::platform
