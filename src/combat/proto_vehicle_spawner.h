#pragma once

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace roam {

// A test spawner: a copy of `TheVeh` at its own place every `SpawnRate` seconds, with no
// limit and no distance test.
class ProtoVehicleSpawner : public platform::Component {
  ROAM_COMPONENT(ProtoVehicleSpawner)
 public:
  platform::Prefab TheVeh;
  float SpawnRate = 4;

  void Spawn();

  void OnFrame() override { Spawn(); }
  void Reflect(platform::Reflector& reflector) override;

 private:
  float timestamp = 0;
};

}  // namespace roam
