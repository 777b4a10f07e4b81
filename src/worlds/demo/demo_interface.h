#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The "GameController" object: the game-wide components and the screen interface.
void BuildInterface(platform::World& world);

}  // namespace roam::demo
