/*
 * Publishes the two hand grips by name through the reflector.
 */
#include "combat/gun_parts.h"

#include "platform/scene/reflection.h"

namespace roam {

void GunParts::Reflect(platform::Reflector& r) {
  r.Field("RightHand", RightHand);
  r.Field("LeftHand", LeftHand);
}

}  // namespace roam
