#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class Shipment;
class Trailer;
class VehicleShop;

// One object switched by its distance to the player, evaluated when the world manager
// refreshes (about once a second), never per frame.
//
// Coin mode (`IsCoins`): the coin group `TheCoins` is on within `MinDist`; while it is off,
// the marker `CoinShow` is shown within twice that, so coins are seen from afar without
// their cost. General mode: `TheMesh` is on while `TargetTransform` is within `MinDist`
// (or, with `ReverseDist`, only while it is beyond), and stays on whatever the distance
// while the showroom is open, while it is the cargo trailer the player is delivering, or
// while it is a vehicle whose cards are all in but which is not yet owned.
class DistanceOptimisation : public platform::Component {
  ROAM_COMPONENT(DistanceOptimisation)
 public:
  float MinDist = 100;  // m; 300 from the start unless IsCoins or ReverseDist
  platform::Ref<platform::Object> TargetTransform;
  platform::Ref<platform::Object> TheMesh;
  bool IsCoins = false;
  platform::Ref<platform::Object> TheCoins;
  platform::Ref<platform::Object> CoinShow;
  bool ReverseDist = false;
  platform::Ref<VehicleShop> TheShop;
  bool OverrideDisable = false;
  int cardsCollected = 0;  // the card count of TheMesh, when it is a priced vehicle
  bool IsTrailer = false;

  // One evaluation; the world manager calls it on each refresh.
  void ManualUpdate();

  void OnStart() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void CoinUpdate();
  void GeneralUpdate();

  platform::Ref<platform::Object> TheP;
  platform::Ref<Shipment> cargo_;
};

// Whether a trailer is the cargo the player is towing on a delivery: such a trailer is
// kept on however far the reference point is.
bool IsTowedCargo(const Trailer& trailer, const Shipment* cargo);

}  // namespace roam
