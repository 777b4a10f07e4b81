#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The sea surface, nine squares of grid that follow "DemoBoat", and "DemoHullBoat", a hull
// floated by its own mesh, at rest on the water south of the boats. Built after the
// vehicles, since the sea follows one of them.
void BuildWater(platform::World& world);

}  // namespace roam::demo
