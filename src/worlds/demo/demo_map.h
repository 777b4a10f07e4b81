#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The map: the rig "MapRig" with the minimap camera "SmallMapCam" (drawn into the minimap
// panel's corner) and the full-map camera "FullMapCam", the player's icon, the waypoint
// marker "WaypointMarker", an icon over every parked vehicle, repair shop, trailer and
// challenge, the ground made tappable so that a tap on the open full map sets the
// waypoint, and the waypoint pointer "WaypointArrow" with its beacon "WaypointBeacon". Icons are on
// a layer that only the map cameras draw. Built after the interface, the characters and the
// vehicles.
void BuildMap(platform::World& world);

}  // namespace roam::demo
