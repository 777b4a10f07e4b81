#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The people near the start: "DemoPedestrian" walking "MainRoadWalk", "Pedestrian1"
// walking "MainRoadWalkOuter" in reverse, the officer "DemoCop" on foot on "CopBeat", and the
// player's "Companion" at the player's side. Built after the player and the routes.
void BuildPeople(platform::World& world);

}  // namespace roam::demo
