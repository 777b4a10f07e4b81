/*
 * Reads the steering, throttle and handbrake input in each physics step and passes it to the car
 * controller on the same object. The controller is cached, and looked up again in a step that
 * finds the reference empty.
 */
#include "platform/controllers/car_user_control.h"

#include "platform/controllers/car_physics_controller.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {

CarPhysicsController* CarUserControl::Car() {
  if (!car_) car_ = object().GetComponent<CarPhysicsController>();
  return car_.Get();
}

void CarUserControl::OnStart() {
  car_ = object().GetComponent<CarPhysicsController>();
}

void CarUserControl::OnPhysicsStep() {
  CarPhysicsController* car = Car();
  if (!car) return;
  // A negative `drivenLayer` accepts input on any layer; otherwise the car listens only while its
  // object is on that layer.
  const bool accepts = drivenLayer < 0 || object().Layer() == drivenLayer;
  if (accepts) {
    const Input& input = world().input();
    Steer = input.GetAxis(steerAxis);
    Throttle = input.GetAxis(throttleAxis);
    Handbrake = Input::IsButtonName(handbrakeButton) ? input.GetButton(handbrakeButton)
                                                     : input.GetKey(handbrakeButton);
  } else {
    // Move still runs below with these values, so a car that isn't being driven loses its motor
    // torque and is held by the handbrake.
    Steer = 0;
    Throttle = 0;
    Handbrake = true;
  }
  car->Move(Steer, Throttle, Handbrake);
}

// A car whose input goes away stops driving rather than keeping its last throttle.
void CarUserControl::OnDisable() {
  Steer = 0;
  Throttle = 0;
  Handbrake = false;
  // The handbrake is released here, unlike on a layer mismatch, so the car rolls on with engine
  // braking on its driven wheels.
  if (CarPhysicsController* car = car_.Get(); car && car->IsLive()) car->Move(0, 0, false);
}

void CarUserControl::Reflect(Reflector& r) {
  r.Field("throttleAxis", throttleAxis);
  r.Field("steerAxis", steerAxis);
  r.Field("handbrakeButton", handbrakeButton);
  r.Field("drivenLayer", drivenLayer);
  r.ReadOnly("Steer", ValueKind::Float, [this]() -> Value { return Steer; });
  r.ReadOnly("Throttle", ValueKind::Float, [this]() -> Value { return Throttle; });
  r.ReadOnly("Handbrake", ValueKind::Bool, [this]() -> Value { return Handbrake; });
}

}  // namespace roam::platform
