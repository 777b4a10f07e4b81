#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

// A loose door: it leaves the vehicle when it starts and from then on only its hinge
// follows the vehicle, so the door keeps whatever way it was turned while the car turns
// under it. When the vehicle is gone the door goes too.
class DoorPhysics : public platform::Component {
  ROAM_COMPONENT(DoorPhysics)
 public:
  platform::Ref<platform::Object> TheParent;  // the vehicle
  platform::Ref<platform::Object> DoorPos;    // the hinge anchor on the vehicle

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
