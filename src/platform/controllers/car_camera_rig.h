#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {

class Reflector;

// The car physics controller's camera module: after every frame's updates it moves its
// own object (the camera, or the rig that carries it) smoothly to a point behind and above
// the target, following the target's heading, and looks at the target. A rig that carries
// cameras of its own at fixed offsets sets `faceHeading` instead: it then turns with the
// smoothed heading at a fixed tilt, so its cameras neither bob with the lag behind a
// speeding target nor swing below the ground when the target stops. It acts only while
// enabled; switching it on or off is the camera's business.
class CarCameraRig : public Component {
  ROAM_COMPONENT(CarCameraRig)
 public:
  Ref<Object> target;
  float distance = 6.5f;     // m behind the target
  float height = 2.3f;       // m above it
  float lookHeight = 1.0f;   // m above the target's origin that the camera looks at
  float followSpeed = 6;     // 1/s: how quickly the position closes in
  float turnSpeed = 3;       // 1/s: how quickly the heading follows the target's
  float snapDistance = 80;   // m: farther than this from its spot, the rig jumps there
  bool faceHeading = false;  // face along the heading, tilted by `pitch`, not at the target
  float pitch = 0;           // degrees below the horizon while `faceHeading`

  // Puts the rig at its spot behind the target at once.
  void Snap();

  void OnEnable() override;
  void OnLateFrame() override;
  void Reflect(Reflector& reflector) override;

 private:
  void Follow(float dt, bool snap);

  float yaw_ = 0;
  bool hasYaw_ = false;
};

}  // namespace roam::platform
