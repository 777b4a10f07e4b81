#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// Loose things in the sea off the beach: "DemoCrate", a wooden crate (`Floatable`) lying in
// the water between the boat and the seaplane, weightless there and sinking slowly.
void BuildFlotsam(platform::World& world);

}  // namespace roam::demo
