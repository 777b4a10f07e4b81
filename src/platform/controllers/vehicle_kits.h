#pragma once

#include <memory>
#include <string>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace roam::platform {

class Mesh;
class Object;
class World;

// Ready-made vehicles on the platform controllers, each with a rigid body, colliders,
// wheels where it has them and render meshes: for the demo world, the desktop window,
// tests and benchmarks. Every builder returns the vehicle's root object, placed at
// `position` (the body's origin; wheels and skids reach about 0.5 m (cars) to 1.3 m
// (aeroplane) below it) facing `rotation`.
struct VehicleKitOptions {
  std::string name;  // the root object's name; "" keeps the kit's own
  // The vehicle reads the desktop keys itself (no game feeding it): the arcade car and the
  // aeroplane read their inputs, the helicopter has a driver and takes its engine input
  // from the R/F keys. Off, they wait for the game to drive them.
  bool keyboard = false;
  int drivenLayer = -1;  // the car physics kit's CarUserControl.drivenLayer
};

// A rear-drive sports car on the car physics controller (CarPhysicsController, CarUserControl,
// CarAudio, CarDamage): 1200 kg, top speed 50 m/s. Children: "Body" (the dentable mesh),
// "Cabin", "WheelFL", "WheelFR", "WheelRL", "WheelRR" (wheel colliders) and
// "WheelMeshFL".. (visuals). It reads "Vertical", "Horizontal" and "Jump" through its
// user control (see CarUserControl.drivenLayer).
Object& BuildTestCar(World& world, Vec3 position, Quat rotation = {},
                     const VehicleKitOptions& options = {});

// A four-wheel-drive car on the arcade vehicle controller: 1000 kg, 30 m/s.
Object& BuildTestArcadeCar(World& world, Vec3 position, Quat rotation = {},
                           const VehicleKitOptions& options = {});

// A light aeroplane (AeroplaneController with AeroplaneUserControl4Axis) on a nose wheel
// and two main wheels: 1200 kg, lifts off at about 30 m/s.
Object& BuildTestAeroplane(World& world, Vec3 position, Quat rotation = {},
                           const VehicleKitOptions& options = {});

// A helicopter (HelicopterController) on skids, with a "Rotor" child that spins with the
// engine: 1000 kg, drag 1 and angular drag 2 (the values the game uses while someone
// flies it).
Object& BuildTestHelicopter(World& world, Vec3 position, Quat rotation = {},
                            const VehicleKitOptions& options = {});

// A four-wheel car body on wheel colliders with no controller, for game code that drives
// the wheels itself: 1100 kg. Children: "Body", "Cabin", "WheelFL", "WheelFR", "WheelRL",
// "WheelRR" (wheel colliders, front first) and "WheelMeshFL".. (visuals, left where they
// were built: whoever drives the wheels places them).
Object& BuildTestWheelCar(World& world, Vec3 position, Quat rotation = {},
                          const VehicleKitOptions& options = {});

// A motor boat's hull on the aeroplane controller (its Move drives and turns the hull;
// the hull has no wings, so it never lifts): 900 kg, a box 2.2 × 1 × 5.5 m around the
// origin. Nothing keeps it afloat: the game adds its own buoyancy.
Object& BuildTestBoatHull(World& world, Vec3 position, Quat rotation = {},
                          const VehicleKitOptions& options = {});

// A flat static ground `size` metres square and 2 m thick whose top face is at `top` (its
// centre), made of box colliders of at most 250 m. Drawn as a grey quad.
Object& BuildTestGround(World& world, float size = 2000, Vec3 top = {});

// Gentle hills: a height field of samples × samples heights `cellSize` apart, centred on
// `centre`, rolling by up to `amplitude` metres. Drawn as a green grid.
Object& BuildTestHills(World& world, Vec3 centre = {}, int samples = 129, float cellSize = 4,
                       float amplitude = 3);

// Meshes the kits draw with.
// A box of `size` around `centre`, each face split into divisions × divisions quads (so
// it can be dented smoothly), flat-shaded.
std::shared_ptr<Mesh> MakeBoxMesh(Vec3 size, Vec3 centre = {}, int divisions = 1);
// A wheel: a cylinder along the x axis.
std::shared_ptr<Mesh> MakeWheelMesh(float radius, float width, int segments = 16);

}  // namespace roam::platform
