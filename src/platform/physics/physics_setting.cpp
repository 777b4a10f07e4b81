/*
 * Hands the reflector a setting's stored value with a callback that notifies the owner, so a
 * reflected write is noticed too.
 */
#include "platform/physics/physics_setting.h"

#include "platform/math/vec3.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

template <class Owner, class T>
void PhysicsSetting<Owner, T>::Reflect(Reflector& reflector, std::string_view name) {
  reflector.Field(name, value_, [this] { NoteSettingChanged(*owner_); });
}

// `Reflect` is defined only here, so an owner and type pair not listed fails to link.
template class PhysicsSetting<Collider, bool>;
template class PhysicsSetting<Collider, int>;
template class PhysicsSetting<Collider, float>;
template class PhysicsSetting<Collider, Vec3>;
template class PhysicsSetting<RigidBody, bool>;
template class PhysicsSetting<RigidBody, int>;
template class PhysicsSetting<RigidBody, float>;

}  // namespace roam::platform
