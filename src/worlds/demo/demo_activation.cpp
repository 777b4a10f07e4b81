#include "worlds/demo/demo_activation.h"

#include "platform/scene/world.h"
#include "progression/auto_shop.h"
#include "progression/challenge.h"
#include "vehicles/floater.h"
#include "vehicles/trailer.h"
#include "vehicles/vehicle_manager_old.h"
#include "world/distance_optimisation.h"
#include "world/optimisation.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

template <class Listed>
void List(const World& world, std::vector<Ref<Object>>& list) {
  for (Listed* component : world.FindComponents<Listed>()) list.push_back(&component->object());
}

}  // namespace

void BuildActivation(World& world) {
  Object* controller = world.FindWithTag("GameController");
  if (!controller) return;
  Optimisation& manager = controller->AddComponent<Optimisation>();
  List<AutoShop>(world, manager.Autos);
  List<Trailer>(world, manager.TheTrailers);
  List<Challenge>(world, manager.TheChallenges);
  List<DistanceOptimisation>(world, manager.TheCoins);
  for (VehicleManagerOld* vehicle : world.FindComponents<VehicleManagerOld>()) {
    // The boats wait off the beach, beyond the radius from the start; they stay on so that
    // one is ready to board the moment the player gets there.
    if (vehicle->object().GetComponent<Floater>()) continue;
    manager.Vehicles.push_back(&vehicle->object());
  }
}

}  // namespace roam::demo
