#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The island's paid services: the repair shops "AutoShopA" (by the main road) and
// "AutoShopB" (by the helipad), each a drive-in pad with its safe and pick-up points.
void BuildEconomy(platform::World& world);

}  // namespace roam::demo
