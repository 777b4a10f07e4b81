/*
 * Passes the world straight to BuildGameController, adding nothing of its own.
 */
#include "worlds/demo/demo_interface.h"

#include "core/game_controller.h"

namespace roam::demo {

void BuildInterface(platform::World& world) {
  BuildGameController(world);
}

}  // namespace roam::demo
