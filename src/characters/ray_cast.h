#pragma once

#include "characters/probe_ray.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace roam {

// A forward probe: each physics step, while its owner character is on foot, one ray along
// the object's forward axis says whether something (other than the player) is there. The
// camera's wall and back checks and a driven vehicle's obstacle sensors read it.
class RayCast : public platform::Component {
  ROAM_COMPONENT(RayCast)
 public:
  float Dist = 5;
  bool HasHit = false;
  platform::Vec3 HitPos;
  // Shared by every probe: the layer mask value of the cast.
  static constexpr int IgnoreRaycastLayer = kProbeLayerMask;

  void OnPhysicsStep() override;
  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
