#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class Player;
class VehicleShop;

// Puts the car the player drove last ("StartVehicle", an index into the showroom list) at
// the start when the world starts, and keeps remembering it: a showroom car on the car
// physics controller that the player has driven for more than a second becomes the start
// vehicle of the next run.
class StartVehicle : public platform::Component {
  ROAM_COMPONENT(StartVehicle)
 public:
  int TheStartVehicle = 0;                        // "StartVehicle" as read at start
  platform::Ref<platform::Object> DefaultCarPos;  // where the start vehicle stands

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  bool DrivesRememberedKind() const;

  float checkRate = 1;
  double timestamp = 0;
  platform::Ref<Player> TheP;
  platform::Ref<VehicleShop> TheShop;
};

}  // namespace roam
