#pragma once

namespace roam {

// Puts the worlds the program ships with into the catalogue: "empty" (flat ground and
// nothing else, for tests and scenarios), the driving testbed, the demo world and the
// small world of one ride.
void RegisterBuiltInWorlds();

}  // namespace roam
