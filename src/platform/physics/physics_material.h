#pragma once

#include <string>

namespace roam::platform {

// How a surface feels: friction (0 ice .. 1 rubber) and bounciness (0 dead .. 1 elastic).
// Two touching surfaces use the average of their frictions and the larger bounciness.
// The name tells the surface apart; a collider reads it back as "<name> (Instance)", the
// way the game tells sand from grass under a wheel.
struct PhysicsMaterial {
  std::string name = "Default";
  float friction = 0.6f;
  float bounciness = 0.0f;
};

}  // namespace roam::platform
