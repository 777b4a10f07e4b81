/*
 * The frame hook and the reflected call share one timer: with a rate of 4, a spawn at time 10
 * blocks both until after 14.
 */
#include "combat/proto_vehicle_spawner.h"

#include "platform/scene/reflection.h"

namespace roam {

void ProtoVehicleSpawner::Spawn() {
  if (!(timestamp < world().Time()) || !TheVeh) return;
  timestamp = static_cast<float>(world().Time()) + SpawnRate;
  world().Spawn(TheVeh, transform().Position(), transform().Rotation());
}

void ProtoVehicleSpawner::Reflect(platform::Reflector& r) {
  r.Field("SpawnRate", SpawnRate);
  r.Call("Spawn", [this] { Spawn(); });
}

}  // namespace roam
