#include "worlds/demo/demo_activation.h"

#include "platform/scene/world.h"
#include "progression/auto_shop.h"
#include "progression/challenge.h"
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
  // The boats too: off the beach they are beyond the radius from the start, and come on at
  // the refresh after the player gets within it; a sunk seaplane is put back all the same.
  List<VehicleManagerOld>(world, manager.Vehicles);
}

}  // namespace roam::demo
