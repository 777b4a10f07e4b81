/*
 * Waits for one key press, then writes the same motor torque to both wheels every frame.
 */
#include "vehicles/car_script.h"

#include "platform/physics/wheel_collider.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

void carScript::OnFrame() {
  // GetKeyDown is true just in the frame of the press, so the flag has to remember it.
  if (world().input().GetKeyDown("Space")) go = true;
  if (!go) return;
  for (WheelCollider* wheel : {wheelRL.Get(), wheelRR.Get()}) {
    if (wheel) wheel->motorTorque = static_cast<float>(enginePower);
  }
}

void carScript::Reflect(Reflector& r) {
  r.Field("wheelRR", wheelRR);
  r.Field("wheelRL", wheelRL);
  r.Field("enginePower", enginePower);
  r.ReadOnly("go", ValueKind::Bool, [this]() -> Value { return go; });
}

}  // namespace roam
