#pragma once

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class AeroplaneController;
class AeroplaneUserControl4Axis;
class RigidBody;
}  // namespace roam::platform

namespace roam {

class GameManager;
class VehicleManagerOld;

// Keeps a body afloat on flat water with a spring-like lift at one point, and drives a
// boat's or seaplane's hull through the aeroplane controller while the player is aboard.
// Characters carry one to swim (IsCharacter): there it only floats. A seaplane swaps
// between its air and water colliders by height, and on the water its hull is driven from
// here instead of by its flight control (and after lift-off too, until the throttle held
// on the water is let go).
class Floater : public platform::Component {
  ROAM_COMPONENT(Floater)
 public:
  float waterLevel = 0;
  float floatHeight = 2;  // m above the water at which the lift falls to nothing
  platform::Vec3 buoyancyCentreOffset;
  float bounceDamp = 0.05f;
  bool InWater = false;  // the body's origin is at or below waterLevel
  bool IsCharacter = false;
  bool IsPlane = false;
  platform::Ref<platform::Object> AirColliders;
  platform::Ref<platform::Object> WaterColliders;

  void OnStart() override;
  void OnPhysicsStep() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void SwapColliders(bool onWater);
  void Buoyancy(platform::RigidBody& body);
  void Drive(platform::AeroplaneController& hull, float health);
  struct HullInputs {
    float steer = 0;
    float throttle = 0;
  };
  // The player's steer and throttle: the on-screen buttons on touch, else the axes.
  HullInputs Inputs() const;

  platform::Ref<platform::RigidBody> Rbdy;
  platform::Ref<GameManager> TheMan;
  platform::Ref<VehicleManagerOld> manager_;
  platform::Ref<platform::AeroplaneController> hull_;
  platform::Ref<platform::AeroplaneUserControl4Axis> flightControl_;
  bool climbingOnThrottle_ = false;  // a seaplane off the water, the throttle still held
};

}  // namespace roam
