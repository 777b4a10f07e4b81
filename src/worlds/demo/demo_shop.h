#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The showroom and its priced cars: "DemoShopCar" (5,000), "DemoRateCar" (free for a
// rating) and "DemoCardCar" (won with its cards "DemoCard0".."DemoCard2"), listed after
// "DemoCar" (showroom vehicle 0, the fresh install's start car, whose place is the start
// vehicle's position). Built after the vehicles and before the map, which gives the new
// cars their icons.
void BuildShop(platform::World& world);
// The card car's external price tag, on its map icon: built after the map.
void BuildShopMapTags(platform::World& world);

}  // namespace roam::demo
