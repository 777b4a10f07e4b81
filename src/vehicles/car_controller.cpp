/*
 * Drives the car by writing torque, brake and steer values to its wheel colliders. The frame
 * update samples the handbrake, applies it and poses the visual wheels; the physics step releases
 * the brakes and passes on the driver's throttle and steer. The two share the braked flag, so a
 * released button takes effect at the next physics step.
 */
#include "vehicles/car_controller.h"

#include <utility>

#include "characters/player.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/vehicle_manager_old.h"
#include "vehicles/wheel_visual.h"

namespace roam {

using namespace roam::platform;

void CarController::OnStart() {
  rb = object().GetComponent<RigidBody>();
  manager_ = object().GetComponentInParent<VehicleManagerOld>();
  // Read once, so moving the marker later does not shift the centre of mass.
  if (rb && centreofmass) rb->SetCenterOfMass(centreofmass->transform.LocalPosition());
}

void CarController::OnFrame() {
  braked = world().input().GetButton("Jump");
  if (braked) {
    for (WheelCollider* rear : {WheelRL.Get(), WheelRR.Get()}) {
      if (!rear) continue;
      // With maxBrakeTorque at 500 this is 10000 N·m on each rear wheel, and it stays on the
      // collider until OnPhysicsStep clears it.
      rear->brakeTorque = maxBrakeTorque * 20;
      rear->motorTorque = 0;
    }
  }
  const float dt = world().DeltaTime();
  // The front pair must stay first, because the steering loop below takes entries 0 and 1.
  const std::pair<WheelCollider*, Object*> wheels[] = {{WheelFL.Get(), WheelFLtrans.Get()},
                                                       {WheelFR.Get(), WheelFRtrans.Get()},
                                                       {WheelRL.Get(), WheelRLtrans.Get()},
                                                       {WheelRR.Get(), WheelRRtrans.Get()}};
  for (const auto& [wheel, visual] : wheels) {
    if (wheel && visual) SpinWheelVisual(*wheel, visual->transform, dt);
  }
  // The front visuals turn with their colliders' steering.
  for (const auto& [wheel, visual] : {wheels[0], wheels[1]}) {
    if (!wheel || !visual) continue;
    Vec3 euler = visual->transform.LocalEulerAngles();
    // The yaw is the steer angle less the visual's own local z: a steer of 30 with z at 10 gives
    // 20.
    euler.y = wheel->steerAngle - euler.z;
    visual->transform.SetLocalEulerAngles(euler);
  }
  if (WheelFLtrans) eulertest = WheelFLtrans->transform.LocalEulerAngles();
}

void CarController::OnPhysicsStep() {
  // Comes before the driver test, so the brakes also let go on a car nobody drives.
  if (!braked) {
    for (WheelCollider* wheel : {WheelFL.Get(), WheelFR.Get(), WheelRL.Get(), WheelRR.Get()}) {
      if (wheel) wheel->brakeTorque = 0;
    }
  }
  const Player* driver = manager_ ? manager_->TheP.Get() : nullptr;
  if (!driver) return;
  for (WheelCollider* rear : {WheelRL.Get(), WheelRR.Get()}) {
    // At the default maxTorque a V of 0.5 gives 500 N·m on each rear wheel, and a negative V turns
    // them backwards.
    if (rear) rear->motorTorque = maxTorque * driver->V;
  }
  for (WheelCollider* front : {WheelFL.Get(), WheelFR.Get()}) {
    if (front) front->steerAngle = steerAngle * driver->H;
  }
}

void CarController::Reflect(Reflector& r) {
  r.Field("WheelFL", WheelFL);
  r.Field("WheelFR", WheelFR);
  r.Field("WheelRL", WheelRL);
  r.Field("WheelRR", WheelRR);
  r.Field("WheelFLtrans", WheelFLtrans);
  r.Field("WheelFRtrans", WheelFRtrans);
  r.Field("WheelRLtrans", WheelRLtrans);
  r.Field("WheelRRtrans", WheelRRtrans);
  r.Field("maxTorque", maxTorque);
  r.Field("steerAngle", steerAngle);
  r.Field("centreofmass", centreofmass);
  r.Field("eulertest", eulertest);
}

}  // namespace roam
