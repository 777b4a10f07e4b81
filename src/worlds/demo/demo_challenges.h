#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The two timed challenges on the ring road, "Challenge1" and "Challenge2", their gates
// along the roads. Built before the map, which gives each an icon.
void BuildChallenges(platform::World& world);

}  // namespace roam::demo
