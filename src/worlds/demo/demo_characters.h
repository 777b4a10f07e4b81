#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The camera rig (tagged "MainCamera", made first so its camera is the main one) and the
// player (tagged "Player") standing at the "PlayerStart" marker, facing north over open
// ground.
void BuildCharacters(platform::World& world);

}  // namespace roam::demo
