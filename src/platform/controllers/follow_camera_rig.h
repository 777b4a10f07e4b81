#pragma once

#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {

class Reflector;

// The follow camera rig (the automatic aeroplane camera): its object glides to the
// target's position and turns to the target's heading, both smoothly, and sits at
// `offset` in its own (smoothed) axes from there. It runs after every frame's updates, or
// in the physics step when `updateInPhysicsStep` (for a target whose body moves only
// there), and only while enabled.
class FollowCameraRig : public Component {
  ROAM_COMPONENT(FollowCameraRig)
 public:
  Ref<Object> target;
  float moveSpeed = 3;     // 1/s: how quickly the position follows
  float turnSpeed = 1.5f;  // 1/s: how quickly the heading follows
  Vec3 offset{0, 3, -11};  // m from the followed point, in the rig's axes (0 = at the target)
  // Follow the target's pitch too (else only its heading on the ground plane).
  bool followTilt = true;
  // Head along the target's rigid-body velocity once faster than this (m/s; ≤ 0 never).
  float velocityHeadingSpeed = 8;
  bool updateInPhysicsStep = false;

  // Puts the rig on its target at once.
  void Snap();

  void OnEnable() override;
  void OnLateFrame() override;
  void OnPhysicsStep() override;
  void Reflect(Reflector& reflector) override;

 private:
  void Follow(float dt, bool snap);
  Quat WantedRotation() const;

  Vec3 pivot_;
  Quat heading_;
  bool placed_ = false;
};

}  // namespace roam::platform
