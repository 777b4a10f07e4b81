#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

// Where the hands grip a gun, for the arms' inverse kinematics.
class GunParts : public platform::Component {
  ROAM_COMPONENT(GunParts)
 public:
  platform::Ref<platform::Object> RightHand;
  platform::Ref<platform::Object> LeftHand;

  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
