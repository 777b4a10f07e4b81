#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// Things to drive at: two jump ramps on the open grass and "DemoWall", a solid wall across
// the north end of the main road for crash tests.
void BuildStunts(platform::World& world);

}  // namespace roam::demo
