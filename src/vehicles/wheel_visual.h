#pragma once

namespace roam::platform {
class Transform;
class WheelCollider;
}  // namespace roam::platform

namespace roam {

// Where a visible wheel sits and how it turns, for every wheel the platform controllers
// do not animate themselves (the game's own cars, loose wheels, the motorbike).

// Puts the visual on the ground under its collider: a ray from the collider's centre down
// its own axis, as long as the suspension travel plus the radius, finds the ground; the
// wheel then rests on it, or hangs at full travel when the ray finds nothing. True when it
// found the ground.
bool PlaceWheelVisual(const platform::WheelCollider& wheel, platform::Transform& visual);

// Turns the visual about its own x axis by one frame of the collider's spin: dt × rpm / 60
// turns of `degreesPerTurn` (360, or −360 for visuals modelled the other way round).
void SpinWheelVisual(const platform::WheelCollider& wheel, platform::Transform& visual, float dt,
                     float degreesPerTurn = 360);

}  // namespace roam
