/*
 * Lays out a straight run along +z from x = 0: the car at the start, the coin at z = 40 and the
 * wall at z = 150, with the player 4 m to the car's side. The scene builder is handed to the world
 * definition as a function.
 */
#include "worlds/ride/ride_world.h"

#include "characters/character_prefabs.h"
#include "core/game_controller.h"
#include "platform/controllers/vehicle_kits.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "progression/coin.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam {

using namespace roam::platform;

namespace {

void BuildRide(World& world) {
  BuildTestGround(world, 600);
  BuildGameController(world);
  BuildPlayerWithCamera(world).player->transform.SetPosition({-4, 1, 0});
  BuildPhysicsCar(world, "RideCar", {0, 0.6f, 0});
  BuildCoin(world, {0, 1, 40}).name = "RideCoin";

  Object& wall = world.CreateObject("RideWall");
  const Vec3 size(30, 4, 2);
  // The position is the box's centre, so half the 4 m height puts its foot at y = 0, and its near
  // face is at z = 149.
  wall.transform.SetPosition({0, 2, 150});
  wall.AddComponent<BoxCollider>().size = size;
  wall.AddComponent<MeshFilter>().sharedMesh = MakeBoxMesh(size);
  wall.AddComponent<MeshRenderer>().material.color = Color(0.6f, 0.55f, 0.5f);
}

}  // namespace

WorldDefinition RideWorld() {
  return {"ride",
          "a car, a coin up the road and a wall across it: one ride from door to crash",
          {{"ride", BuildRide}},
          0,
          0};
}

}  // namespace roam
