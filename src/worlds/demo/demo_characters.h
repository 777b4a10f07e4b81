#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// Where the player comes in: the "PlayerStart" marker, facing north over open ground.
void BuildCharacters(platform::World& world);

}  // namespace roam::demo
