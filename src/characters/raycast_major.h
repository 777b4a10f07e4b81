#pragma once

#include <vector>

#include "characters/probe_ray.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

// The ground check of every character: every `CheckRate` seconds, while its owner is on
// foot, it casts from each origin of `CheckPos` in turn along the origin's forward axis;
// the first origin that meets something (other than the player) gives the answer.
class RaycastMajor : public platform::Component {
  ROAM_COMPONENT(RaycastMajor)
 public:
  float Dist = 5;  // the characters set it: 1 upright, 1000 while ragdolled
  bool HasHit = false;
  platform::Vec3 HitPos;
  static constexpr int IgnoreRaycastLayer = kProbeLayerMask;
  float CheckRate = 0.1f;
  std::vector<platform::Ref<platform::Object>> CheckPos;

  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void Probe();

  float timestamp = 0;
};

}  // namespace roam
