#pragma once

#include <vector>

#include "platform/math/curve.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class RigidBody;
class WheelCollider;
}  // namespace roam::platform

namespace roam {

class controlHub;

// A motorbike on two wheel colliders. Balance, wheelies, nose-down braking and rear slides
// come from moving a centre-of-mass marker under the rider's inputs, from changing the
// springs and the tyres' side grip on the fly, and from a steer limit that shrinks with
// speed. An automatic gearbox drives the engine sound; reverse works at walking pace; ESP
// keeps the marker still under full throttle and front braking; a bike that leans or
// pitches into its crash windows (or the I key) crashes until it is restarted.
// It reads the shared controlHub every physics step.
class BikeController : public platform::Component {
  ROAM_COMPONENT(BikeController)
 public:
  // The front collider's object is named "coll_front_wheel"; each collider's first child
  // is its visual wheel.
  platform::Ref<platform::WheelCollider> coll_frontWheel;
  platform::Ref<platform::WheelCollider> coll_rearWheel;
  platform::Ref<platform::Object> meshFrontWheel;  // tinted as force indicators
  platform::Ref<platform::Object> meshRearWheel;
  platform::Ref<platform::Object> CoM;  // its local position is the working centre of mass
  float normalCoM = -0.7f;              // resting height of the marker
  float CoMWhenCrahsed = 0;             // its height after a crash
  platform::Ref<platform::Object> rearPendulumn;         // rear swing arm
  platform::Ref<platform::Object> suspensionFront_down;  // lower front fork
  platform::Ref<platform::Object> steeringWheel;         // handlebar
  float EngineTorque = 1;                                // × 20 at start
  float frontBrakePower = 1;  // × 30 at start; the rear brake gives half
  float airRes = 1;
  float MaxEngineRPM = 7000;
  float MinEngineRPM = 3000;
  float EngineRedline = 9000;
  std::vector<float> GearRatio{1};  // lowest gear first
  int CurrentGear = 0;
  float EngineRPM = 0;
  float bikeSpeed = 0;                          // km/h, one decimal
  float crashAngle01 = 70, crashAngle02 = 290;  // roll window (local Euler z), degrees
  float crashAngle03 = 50, crashAngle04 = 310;  // pitch window (local Euler x), degrees
  // Largest steer angle by speed (km/h).
  platform::Curve wheelbarRestrictCurve = platform::Curve::EaseInOut(0, 20, 100, 1);
  bool PlayerOn = false;  // set by the vehicle manager while the player rides with health > 0
  bool crashed = false;
  bool isReverseOn = false;
  // Where a full restart puts the bike, world space.
  platform::Vec3 fullRestartPosition{0, 1, -11};
  platform::Ref<platform::RigidBody> m_body;
  platform::Ref<controlHub> outsideControls;

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnGui() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  platform::Vec3 Marker() const;
  void SetMarker(platform::Vec3 m);
  void ApplyMarker();
  void ShiftGears(float rearRpm);
  void PlaceVisuals(float dt);
  void Drive(const controlHub& hub, float roll, float pitch);
  void FrontBrake(const controlHub& hub, float roll, float pitch);
  void RearBrake(const controlHub& hub, float pitch);
  void Steer(const controlHub& hub);
  void MassShift(const controlHub& hub);
  void Restart(const controlHub& hub);
  void CrashCheck(float roll, float pitch);

  bool ESP = false;
  bool isFrontWheelInAir = true;
  float stiffPowerGain = 0;
  float tmpMassShift = 0;
  int normalFrontSuspSpring = 0;
  int normalRearSuspSpring = 0;
  bool forgeBlocked = true;
  float baseDistance = 0;
  float tempMaxWheelAngle = 0;
  bool frontBraking_ = false;  // the front brake acted in this step
};

}  // namespace roam
