#pragma once

#include <string>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/render/color.h"

namespace roam::platform {
class Object;
class World;
}  // namespace roam::platform

namespace roam {

// The drivable vehicles of the world, one builder per kind. Each returns the vehicle's
// root, named `name`, with the body's origin at `position` facing `rotation`, parked:
// upright, on layer 10 with all its parts, and carrying
//  - a VehicleManagerOld with its seats (Seat, PSeat, PShootSeat), doors (LeftDoor,
//    RightDoor), limb points, GrapplePoint, GrapplePullPoint and camera index WhichCam;
//  - its entry volume: a trigger box on the root, which is tagged "Car", reaching 1.6 m
//    beyond the body on either side;
//  - a GrappleDetect on the root: tapped while nobody drives it, the rope pulls it in at its
//    GrapplePullPoint; driven, the rope's swing pulls it toward the anchor;
//  - for the cars on the car physics controller and CustomCar, the motorbike, the aeroplanes
//    and the helicopter, a SafePositions that puts them back on land when they sink.
// Camera indices: 0 cars, 1 aeroplanes, 2 the helicopter, 3 the boat.

// A sports car on the car physics controller; it reads the keys only on layer 11, the
// layer of the car the player drives, and shows sand and grass under its wheels.
platform::Object& BuildPhysicsCar(platform::World& world, const std::string& name,
                                  platform::Vec3 position, platform::Quat rotation = {});
// A car on the arcade vehicle controller that an AI can drive: a navigation agent on the
// child "Agent" (re-placed at "AgentPos" on the bonnet) and three front sensors.
platform::Object& BuildArcadeCar(platform::World& world, const std::string& name,
                                 platform::Vec3 position, platform::Quat rotation = {});
// Traffic for the roads' spawners, on that AI-capable arcade car, built at the origin for
// the spawner to put on its path: "TrafficCar", tagged "Car", with its body in `paint`;
// and "PoliceCar", tagged "CopCar", white with a blue light bar on the roof.
platform::Object& BuildTrafficCar(platform::World& world, platform::Color paint);
platform::Object& BuildPoliceCar(platform::World& world);
// The game's own four-wheel-drive car (CustomCar), with sand and grass under its wheels.
platform::Object& BuildCustomCar(platform::World& world, const std::string& name,
                                 platform::Vec3 position, platform::Quat rotation = {});
// The plain rear-drive car (CarController).
platform::Object& BuildControllerCar(platform::World& world, const std::string& name,
                                     platform::Vec3 position, platform::Quat rotation = {});
// A light aeroplane on its four-axis control, braking and steering on its landing-gear
// Wheels (the nose wheel steers).
platform::Object& BuildAeroplane(platform::World& world, const std::string& name,
                                 platform::Vec3 position, platform::Quat rotation = {});
// A helicopter whose lift follows the game's engine slider.
platform::Object& BuildHelicopter(platform::World& world, const std::string& name,
                                  platform::Vec3 position, platform::Quat rotation = {});
// A motorbike (BikeController) on two wheel colliders, "coll_front_wheel" and
// "coll_rear_wheel", each with its visual wheel as its first child; its BikeManager holds
// the grips and look point of the rider's animation, BikeAudio plays its engine. Its root
// is named "rigid_bike" unless `name` says otherwise.
platform::Object& BuildMotorbike(platform::World& world, const std::string& name,
                                 platform::Vec3 position, platform::Quat rotation = {});
// A motor boat floating on the sea (water level 0), its hull driven through the Floater.
platform::Object& BuildBoat(platform::World& world, const std::string& name,
                            platform::Vec3 position, platform::Quat rotation = {});
// A seaplane: the aeroplane on two floats, flown by its four-axis control in the air and
// driven as a boat on the sea, where it rests on its water colliders.
platform::Object& BuildSeaplane(platform::World& world, const std::string& name,
                                platform::Vec3 position, platform::Quat rotation = {});

}  // namespace roam
