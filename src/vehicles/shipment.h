#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class GameManager;

// The game-wide side of cargo delivery, on the object tagged "GameController": the
// places cargo is picked up and delivered, and the one delivery the player is on, whose
// destination it keeps as the map waypoint.
class Shipment : public platform::Component {
  ROAM_COMPONENT(Shipment)
 public:
  std::vector<platform::Ref<platform::Object>> LumberLocations;    // pick-up and delivery
  std::vector<platform::Ref<platform::Object>> AutoShopLocs;       // petrol delivery
  std::vector<platform::Ref<platform::Object>> PetrolFactoryLocs;  // petrol pick-up
  bool OnMission = false;  // the player tows a cargo trailer
  platform::Ref<platform::Object> ActiveCargo;

  // Clears the waypoint.
  void DisableMap();

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  platform::Ref<GameManager> manager_;
};

}  // namespace roam
