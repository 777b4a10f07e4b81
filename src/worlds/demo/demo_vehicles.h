#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// Every kind of vehicle, parked: "DemoCar" (car physics controller) on the main road,
// "DemoArcadeCar", "DemoCustomCar" and "DemoCarController" in the car park, "DemoPlane" on
// the runway, "DemoHeli" on the helipad, "DemoBoat" and "DemoSeaplane" on the water. The
// motorbike has an area of its own (demo_bike).
void BuildVehicles(platform::World& world);

}  // namespace roam::demo
