#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The round pool the guns fire from, the explosive barrel `DemoBomb` beside the start and
// the cannon `DemoCanon` by the airfield, firing out to sea.
void BuildCombat(platform::World& world);

}  // namespace roam::demo
