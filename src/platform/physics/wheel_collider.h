#pragma once

#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/physics/collider.h"

namespace roam::platform {

// Tyre grip against slip: rising from 0 to `extremumValue` at `extremumSlip`, then falling
// to `asymptoteValue` at `asymptoteSlip` and staying there; all values times `stiffness`.
// The value is the friction coefficient: grip force = value × the load on the wheel.
// Forward slip is (wheel surface speed − ground speed) / max(|ground speed|, 1 m/s);
// sideways slip is the slip angle in radians.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  float Evaluate(float slip) const;  // takes |slip|
};

// A suspension spring: `spring` N/m, `damper` N·s/m. `targetPosition` is where the wheel
// rests along its travel, 0 = fully compressed .. 1 = fully extended: the spring carries
// the wheel's share of the body's weight at that point, so a loaded car sits level there.
struct JointSpring {
  float spring = 35000;
  float damper = 4500;
  float targetPosition = 0.5f;
};

// Where a wheel touches the ground.
struct WheelHit {
  Vec3 point;                    // contact point, world
  Vec3 normal;                   // ground normal
  Vec3 forwardDir;               // rolling direction on the ground
  Vec3 sidewaysDir;              // to the wheel's right on the ground
  Collider* collider = nullptr;  // the ground (its MaterialName() tells the surface)
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  float force = 0;  // suspension force, N
};

// A wheel on a child object of a rigid body: a ray down the object's -up axis from the
// wheel centre (the object's position plus `center`) finds the ground within
// `suspensionDistance` + `radius`. The suspension spring pushes the body up at the wheel;
// the tyre drives with `motorTorque`, brakes with `brakeTorque` and turns with
// `steerAngle` (degrees about the object's up axis, positive to the right), gripping by
// its friction curves. The wheel has no solid shape of its own: rays and contacts ignore
// it. Values are read every physics step; set them from OnPhysicsStep or OnFrame.
class WheelCollider : public Collider {
  ROAM_COMPONENT(WheelCollider)
 public:
  float radius = 0.5f;
  float suspensionDistance = 0.3f;  // travel, m
  JointSpring suspensionSpring;
  float mass = 20;                 // kg, of the wheel itself (its spin inertia)
  float wheelDampingRate = 0.25f;  // N·m·s slowing a free-spinning wheel
  // Tyre and suspension forces act this far above the contact point (toward the wheel
  // centre); more keeps a top-heavy car from rolling over.
  float forceAppPointDistance = 0;
  float motorTorque = 0;  // N·m, positive drives forward
  float brakeTorque = 0;  // N·m, ≥ 0
  float steerAngle = 0;   // degrees
  WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

  // Outputs of the last physics step.
  float rpm() const { return rpm_; }  // revolutions per minute, positive rolling forward
  bool isGrounded() const { return grounded_; }
  float sprungMass() const { return sprungMass_; }  // kg of the body this wheel carries
  // False (and `hit` untouched) while the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // Where the visible wheel is: on the ground (or hanging at full travel), steered and
  // spun.
  void GetWorldPose(Vec3& position, Quat& rotation) const;
  // The wheel centre at the top of its travel, world space.
  Vec3 WorldCenter() const;

  void Reflect(Reflector& reflector) override;
  void DescribeShape(detail::ShapeDesc& desc) const override;

 private:
  friend class detail::PhysicsScene;

  float rpm_ = 0;
  float angularVelocity_ = 0;  // rad/s
  float spinAngle_ = 0;        // degrees, for GetWorldPose
  float travel_ = 0;           // wheel centre below the top of travel, m (last step)
  float compressionSpeed_ = 0;
  bool grounded_ = false;
  float sprungMass_ = 0;
  WheelHit hit_;
};

}  // namespace roam::platform
