#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

// A smoothed chase camera (the helicopter's): after every frame's updates its object
// glides toward the target and turns to look along the target's heading, whatever the
// target's pitch and roll.
class FollowTargetCamera : public platform::Component {
  ROAM_COMPONENT(FollowTargetCamera)
 public:
  platform::Ref<platform::Object> Target;
  float PositionFolowForce = 5;  // per second
  float RotationFolowForce = 5;  // per second

  void OnLateFrame() override;
  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
