/*
 * Cuts the door loose at start, then moves it to its anchor each frame.
 */
#include "vehicles/door_physics.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

void DoorPhysics::OnStart() {
  // Once unparented, the door is no longer removed along with the vehicle's object, so OnFrame has
  // to do it.
  object().transform.SetParent(nullptr);
}

void DoorPhysics::OnFrame() {
  if (!TheParent) {
    world().Remove(object());
    return;
  }
  if (DoorPos) object().transform.SetPosition(DoorPos->transform.Position());
}

void DoorPhysics::Reflect(Reflector& r) {
  r.Field("TheParent", TheParent);
  r.Field("DoorPos", DoorPos);
}

}  // namespace roam
