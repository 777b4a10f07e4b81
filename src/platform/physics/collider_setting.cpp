/*
 * Compiles the settings' Reflect for the types listed at the end; another type needs its own line
 * there to link.
 */
#include "platform/physics/collider_setting.h"

#include "platform/math/vec3.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

template <class T>
void ColliderSetting<T>::Reflect(Reflector& reflector, std::string_view name) {
  // The reflector writes past operator=, so the callback gives the notice.
  reflector.Field(name, value_, [this] { NoteColliderChanged(*owner_); });
}

template class ColliderSetting<bool>;
template class ColliderSetting<int>;
template class ColliderSetting<float>;
template class ColliderSetting<Vec3>;

}  // namespace roam::platform
