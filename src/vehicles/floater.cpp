#include "vehicles/floater.h"

#include "core/game_manager.h"
#include "platform/controllers/aeroplane_controller.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

namespace {
// A seaplane higher than this above the water flies on its air colliders.
constexpr float kAirborneHeight = 3;
}  // namespace

void Floater::OnStart() {
  Rbdy = object().GetComponent<RigidBody>();
  if (Object* controller = world().FindWithTag("GameController"))
    TheMan = controller->GetComponent<GameManager>();
  manager_ = object().GetComponentInParent<VehicleManagerOld>();
  hull_ = object().GetComponent<AeroplaneController>();
  flightControl_ = object().GetComponent<AeroplaneUserControl4Axis>();
}

void Floater::OnPhysicsStep() {
  RigidBody* body = Rbdy.Get();
  if (!body) return;
  const float height = transform().Position().y;
  const bool onWater = height <= waterLevel + kAirborneHeight;
  if (IsPlane) SwapColliders(onWater);
  InWater = height <= waterLevel;
  Buoyancy(*body);

  if (IsCharacter) return;
  // Each Move adds a full step of forces, so a seaplane is moved either by its flight
  // control (in the air) or from here (on the water), never by both in one step. The
  // flight control takes its step before this one (it comes first on the seaplane), so
  // the hand-over made here holds from the next step on.
  const bool controlMoved = flightControl_ && flightControl_->IsLive();
  if (IsPlane && flightControl_) {
    // The throttle held to speed over the water still means throttle once the seaplane
    // lifts off: the flight control, on which it would pitch the nose down into the sea,
    // takes over once it is let go.
    const bool pushing = manager_ && manager_->TheP && Inputs().throttle > 0;
    climbingOnThrottle_ = pushing && (onWater || climbingOnThrottle_);
    flightControl_->SetEnabled(!onWater && !climbingOnThrottle_);
  }
  const bool driving = manager_ && manager_->TheP && !(IsPlane && controlMoved);
  if (driving && hull_) Drive(*hull_, manager_->Health);
}

Floater::HullInputs Floater::Inputs() const {
  if (TheMan && TheMan->IsAndroid) return {TheMan->TouchX, TheMan->TouchY};
  return {world().input().GetAxis("Horizontal"), world().input().GetAxis("Vertical")};
}

void Floater::SwapColliders(bool onWater) {
  // InWater still holds the previous step's value here.
  const bool airColliders = !onWater && !InWater;
  if (AirColliders) AirColliders->SetActive(airColliders);
  if (WaterColliders) WaterColliders->SetActive(!airColliders);
}

void Floater::Buoyancy(RigidBody& body) {
  const Vec3 point = transform().Position() + transform().Rotation() * buoyancyCentreOffset;
  const float k = 1 - (point.y - waterLevel) / floatHeight;
  if (k <= 0) return;
  const Vec3 gravity = PhysicsWorld::Of(world()).Gravity();
  body.AddForceAtPosition(-gravity * body.mass * (k - body.Velocity().y * bounceDamp), point);
}

void Floater::Drive(AeroplaneController& hull, float health) {
  const bool handbrake = TheMan && TheMan->HandBrake;
  const HullInputs inputs = Inputs();
  const float steer = inputs.steer;
  float throttle = inputs.throttle;
  // With no input the hull still gets its move, engine shut at zero health.
  if (health <= 0) throttle = -1;
  hull.Move(steer, 0, steer, throttle, handbrake);
}

void Floater::Reflect(Reflector& r) {
  r.Field("waterLevel", waterLevel);
  r.Field("floatHeight", floatHeight);
  r.Field("buoyancyCentreOffset", buoyancyCentreOffset);
  r.Field("bounceDamp", bounceDamp);
  r.Field("InWater", InWater);
  r.Field("IsCharacter", IsCharacter);
  r.Field("IsPlane", IsPlane);
  r.Field("AirColliders", AirColliders);
  r.Field("WaterColliders", WaterColliders);
}

}  // namespace roam
