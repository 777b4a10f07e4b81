#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class WheelCollider;
}

namespace roam {

// A keyboard test drive: once Space has been pressed, the two rear wheels pull with
// enginePower for good.
class carScript : public platform::Component {
  ROAM_COMPONENT(carScript)
 public:
  platform::Ref<platform::WheelCollider> wheelRR;
  platform::Ref<platform::WheelCollider> wheelRL;
  int enginePower = 0;  // N·m on each rear wheel

  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  bool go = false;
};

}  // namespace roam
