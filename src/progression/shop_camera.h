#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class VehicleShop;

// The showroom camera's rig: it glides to the shown vehicle's right door and takes the
// vehicle's heading, so the camera below it frames the vehicle the same way each time.
class ShopCamera : public platform::Component {
  ROAM_COMPONENT(ShopCamera)
 public:
  platform::Ref<VehicleShop> TheShop;
  float MoveSpeed = 5;  // units per second

  void OnStart() override;
  void OnLateFrame() override;
  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
