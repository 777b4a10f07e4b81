/*
 * Gathers roll, pitch, yaw, throttle and air brakes each physics step, from fields written
 * elsewhere or from the player's input, and hands them to the flight controller on the same object
 * in one Move call. Nothing is limited here, as Move clamps what it receives.
 */
#include "platform/controllers/aeroplane_user_control_4axis.h"

#include "platform/controllers/aeroplane_controller.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {

void AeroplaneUserControl4Axis::OnStart() {
  aeroplane_ = object().GetComponent<AeroplaneController>();
}

void AeroplaneUserControl4Axis::OnPhysicsStep() {
  // Repeats the lookup from the start, so a controller added later is still found.
  if (!aeroplane_) aeroplane_ = object().GetComponent<AeroplaneController>();
  AeroplaneController* aeroplane = aeroplane_.Get();
  if (!aeroplane) return;
  const Input& input = world().input();
  // A named axis takes precedence over both yawInput and the yaw keys.
  Yaw = yawAxis.empty() ? yawInput : input.GetAxis(yawAxis);
  // These reads overwrite whatever was written to the input fields, but leave yawInput as
  // configured.
  if (readInput) {
    RollInput = input.GetAxis("Horizontal");
    PitchInput = input.GetAxis("Vertical");
    // Holding both keys gives 0, which leaves the engine lever where it is.
    ThrottleInput =
        (input.GetKey(throttleUpKey) ? 1.0f : 0.0f) - (input.GetKey(throttleDownKey) ? 1.0f : 0.0f);
    AirBrakes = input.GetButton("Jump");
    if (yawAxis.empty()) {
      Yaw = (input.GetKey(yawRightKey) ? 1.0f : 0.0f) - (input.GetKey(yawLeftKey) ? 1.0f : 0.0f);
    }
  }
  aeroplane->Move(RollInput, PitchInput, Yaw, ThrottleInput, AirBrakes);
}

void AeroplaneUserControl4Axis::Reflect(Reflector& r) {
  r.Field("ThrottleInput", ThrottleInput);
  r.Field("AirBrakes", AirBrakes);
  r.Field("RollInput", RollInput);
  r.Field("PitchInput", PitchInput);
  r.Field("yawInput", yawInput);
  r.Field("yawAxis", yawAxis);
  r.Field("readInput", readInput);
  r.Field("throttleUpKey", throttleUpKey);
  r.Field("throttleDownKey", throttleDownKey);
  r.Field("yawLeftKey", yawLeftKey);
  r.Field("yawRightKey", yawRightKey);
  r.ReadOnly("Yaw", ValueKind::Float, [this]() -> Value { return Yaw; });
}

}  // namespace roam::platform
