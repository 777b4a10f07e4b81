#pragma once

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

// Builds its object's orientation every frame from two others: the pitch of `TargetRot`
// scaled by `TheRot.x` (−1 mirrors it), with the yaw and roll of `ParentTransform`.
class CopyRot : public platform::Component {
  ROAM_COMPONENT(CopyRot)
 public:
  platform::Ref<platform::Object> TargetRot;
  platform::Vec3 TheRot;
  platform::Ref<platform::Object> ParentTransform;

  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
