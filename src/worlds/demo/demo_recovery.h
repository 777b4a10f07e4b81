#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// Damage smoke and fire on every demo car and aircraft, and a loose passenger door on
// "DemoCustomCar" (its "LooseDoor", hinged at the car's "DoorHinge"). Built after the
// vehicles.
void BuildRecovery(platform::World& world);

}  // namespace roam::demo
