/*
 * Re-aims the object at its target every frame, keeping its rotation when none is set.
 */
#include "characters/look.h"

#include "platform/scene/reflection.h"

namespace roam {

using namespace roam::platform;

void Look::OnFrame() {
  if (Target) transform().LookAt(Target->transform.Position());
}

void Look::Reflect(Reflector& r) {
  r.Field("Target", Target);
}

}  // namespace roam
