/*
 * Scales each frame's turn by the frame time: Dir (0, 1, 0) with Speed 90 turns 1.5 degrees in a
 * 60th of a second.
 */
#include "world/rotate.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

void Rotate::OnFrame() {
  transform().Rotate(Dir * Speed * world().DeltaTime(), Space::Self);
}

void Rotate::Reflect(Reflector& r) {
  r.Field("Dir", Dir);
  r.Field("Speed", Speed);
}

}  // namespace roam
