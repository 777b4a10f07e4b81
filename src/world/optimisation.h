#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class Shipment;

// The world's manager, on the object tagged "GameController". Once every `RefreshRate`
// seconds it switches the parked vehicles and trailers by their distance to the player
// (on within `MinDist`), and gives the slow update they rely on to map icons, repair
// shops, vehicle recovery and the per-object switches; none of those has a frame step of
// its own for it. Repair shops are never switched off, and the cargo trailer the player
// tows stays on wherever it is.
class Optimisation : public platform::Component {
  ROAM_COMPONENT(Optimisation)
 public:
  std::vector<platform::Ref<platform::Object>> Autos;        // repair shops
  std::vector<platform::Ref<platform::Object>> Vehicles;     // parked vehicles
  std::vector<platform::Ref<platform::Object>> TheTrailers;  // trailers
  std::vector<platform::Ref<platform::Object>> TheCoins;     // objects with a DistanceOptimisation
  float Dist = 0;         // m from the reference point to the item processed last
  float RefreshRate = 1;  // s between refreshes
  float MinDist = 300;    // m; vehicles and trailers are on nearer than this
  bool OverrideDisable = false;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void Refresh();
  void RefreshShops();
  void RefreshVehicles();
  void RefreshTrailers();
  void RefreshSwitches();
  float DistanceTo(const platform::Object& item) const;

  platform::Ref<platform::Object> TheP;  // the reference point for this refresh
  platform::Ref<platform::Object> player_;
  platform::Ref<Shipment> cargo_;
  float timestamp = 0;  // game time of the next refresh
};

}  // namespace roam
