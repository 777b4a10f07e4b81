/*
 * Runs one wheel each frame in one of two ways. A landing-gear wheel takes its brake from the
 * throttle lever and, if it steers, its angle from the stick. Any other wheel is unbraked on drive
 * input, then its visual is spun and placed from the collider.
 */
#include "vehicles/wheel.h"

#include "core/game_manager.h"
#include "platform/controllers/on_screen_sticks.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "vehicles/vehicle_manager_old.h"
#include "vehicles/wheel_visual.h"

namespace roam {

using namespace roam::platform;

namespace {
constexpr float kParkedBrake = 1000;      // N·m holding a landing-gear wheel nobody drives
constexpr float kLeverBrakeFrom = -0.8f;  // the throttle lever pulled back past this brakes
constexpr float kNoseSteer = 30;          // degrees at full stick
}  // namespace

void Wheel::OnStart() {
  if (Object* controller = world().FindWithTag("GameController"))
    TheMan = controller->GetComponent<GameManager>();
  // Looked up at start because BuildAeroplane adds the Wheels before the root gets its manager.
  manager_ = object().GetComponentInParent<VehicleManagerOld>();
}

void Wheel::OnFrame() {
  WheelCollider* wheel = wheelC.Get();
  if (!wheel) return;
  if (IsPlaneWheel) {
    LandingGear(*wheel);
    return;
  }
  const float touchY = TheMan ? TheMan->TouchY : 0.0f;
  if (world().input().GetAxis("Vertical") != 0 || touchY != 0) {
    // A touch of torque keeps a loose wheel awake while someone drives.
    wheel->motorTorque = 0.1f;
    wheel->brakeTorque = 0;
  }
  SpinWheelVisual(*wheel, transform(), world().DeltaTime(), -360);
  PlaceWheelVisual(*wheel, transform());
}

void Wheel::LandingGear(WheelCollider& wheel) {
  // Without a player the method ends here, so the steer angle keeps its last value.
  if (!manager_ || !manager_->TheP) {
    wheel.brakeTorque = kParkedBrake;
    return;
  }
  const Slider* lever = TheMan ? TheMan->PlaneEngineSlider.Get() : nullptr;
  const float s = lever ? lever->Value() : 0.0f;
  // The brake sets in with a jump: s = -0.8 gives 0, s = -0.9 gives 900 N·m. With no lever s is 0
  // and the wheel rolls free.
  wheel.brakeTorque = s < kLeverBrakeFrom ? s * -1000.0f : 0.0f;
  if (!IsSteerWheel) return;
  float steer = 0;
  if (TheMan && TheMan->IsAndroid) {
    const Joystick* stick =
        TheMan->PlaneDirections ? FindFlightStick(*TheMan->PlaneDirections) : nullptr;
    steer = stick ? stick->Horizontal() : 0.0f;
  } else {
    steer = world().input().GetAxis("Horizontal");
  }
  // Half stick gives 15 degrees; a missing touch stick centres the wheel.
  wheel.steerAngle = kNoseSteer * steer;
}

void Wheel::Reflect(Reflector& r) {
  r.Field("wheelC", wheelC);
  r.Field("IsPlaneWheel", IsPlaneWheel);
  r.Field("IsSteerWheel", IsSteerWheel);
}

}  // namespace roam
