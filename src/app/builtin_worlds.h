#pragma once

namespace roam {

// Puts the worlds the program ships with into the catalogue: "empty" (flat ground and
// nothing else, for tests and scenarios), the driving testbed and the demo world.
void RegisterBuiltInWorlds();

}  // namespace roam
