#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class VehiclePrice;

// The companion of a collectible vehicle's price tag, on the vehicle's map icon (which
// stays on when the vehicle is switched off by distance): while the vehicle is off it runs
// the card unlock in the tag's place, so a full set of cards still wins the vehicle.
class VehiclePriceExternal : public platform::Component {
  ROAM_COMPONENT(VehiclePriceExternal)
 public:
  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void FindParent();

  platform::Ref<VehiclePrice> TheParent;
  bool IsCollectibleVehicle = false;
  int MaxCards = 3;
  int CardsCollected = 0;
  int WhichVehicle = 0;
  bool ShowUnlock = false;
};

}  // namespace roam
