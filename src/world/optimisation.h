#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class Shipment;
class VehicleShop;

// The world's manager, on the object tagged "GameController". Once every `RefreshRate`
// seconds it switches the parked vehicles and trailers by their distance to the player
// (on within `MinDist`), measured from the showroom's shown vehicle while the showroom is
// open, and gives the slow update they rely on to map icons, repair shops, vehicle
// recovery, price tags and the per-object switches; none of those has a frame step of its
// own for it. Challenges are on within 100 m of their entry or while they run. Repair
// shops are never switched off; the cargo trailer the player tows, and a
// vehicle whose cards are all in but which is not yet owned, stay on wherever they are.
class Optimisation : public platform::Component {
  ROAM_COMPONENT(Optimisation)
 public:
  std::vector<platform::Ref<platform::Object>> Autos;          // repair shops
  std::vector<platform::Ref<platform::Object>> Vehicles;       // parked vehicles
  std::vector<platform::Ref<platform::Object>> TheTrailers;    // trailers
  std::vector<platform::Ref<platform::Object>> TheChallenges;  // challenges
  std::vector<platform::Ref<platform::Object>> TheCoins;  // objects with a DistanceOptimisation
  float Dist = 0;         // m from the reference point to the item processed last
  float RefreshRate = 1;  // s between refreshes
  float MinDist = 300;    // m; vehicles and trailers are on nearer than this
  bool OverrideDisable = false;
  int cardsCollected = 0;  // the card count of the priced vehicle processed last

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void Refresh();
  void RefreshShops();
  void RefreshVehicles();
  void RefreshTrailers();
  void RefreshChallenges();
  void RefreshSwitches();
  float DistanceTo(const platform::Object& item) const;

  platform::Ref<platform::Object> TheP;  // the reference point for this refresh
  platform::Ref<platform::Object> player_;
  platform::Ref<Shipment> cargo_;
  platform::Ref<VehicleShop> TheShop;
  float timestamp = 0;  // game time of the next refresh
};

}  // namespace roam
