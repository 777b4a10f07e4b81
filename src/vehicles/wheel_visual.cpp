/*
 * Places and spins a visible wheel from its collider's present state, keeping nothing between
 * calls.
 */
#include "vehicles/wheel_visual.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

bool PlaceWheelVisual(const WheelCollider& wheel, Transform& visual) {
  const Vec3 centre = wheel.WorldCenter();
  const Vec3 up = wheel.transform().Up();
  const float reach = wheel.suspensionDistance + wheel.radius;
  RaycastHit hit;
  if (PhysicsWorld::Of(wheel.world()).Raycast(centre, -up, hit, reach)) {
    visual.SetPosition(hit.point + up * wheel.radius);
    return true;
  }
  // This is also where a hit at the very end of the ray would put the wheel, so it does not jump
  // as contact is lost.
  visual.SetPosition(centre - up * wheel.suspensionDistance);
  return false;
}

void SpinWheelVisual(const WheelCollider& wheel, Transform& visual, float dt,
                     float degreesPerTurn) {
  // At 120 rpm and dt 0.02 s this is 0.04 of a turn, or 14.4 degrees.
  visual.Rotate(Vec3(dt * (wheel.rpm() / 60.0f) * degreesPerTurn, 0, 0));
}

}  // namespace roam
