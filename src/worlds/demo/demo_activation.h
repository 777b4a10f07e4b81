#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The world manager (`Optimisation` on "GameController"), listing what the rest of the
// island built: the repair shops, the parked land vehicles, the trailers, the challenges
// and every per-object distance switch. Built once everything it lists stands.
void BuildActivation(platform::World& world);

}  // namespace roam::demo
