/*
 * The delay is read once, at start, so changing it later moves nothing.
 */
#include "combat/suicide.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

void Suicide::OnStart() {
  world().Remove(object(), DeathTime);
}

void Suicide::Reflect(platform::Reflector& r) {
  r.Field("DeathTime", DeathTime);
}

}  // namespace roam
