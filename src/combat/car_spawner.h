#pragma once

#include <vector>

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/world.h"

namespace roam {

// Feeds a road with AI-driven cars while the player is between `MinDist` and `MaxDist`
// from it (both strict): a traffic car at the start of `ForwardPath` and, in the very next
// frame, one at the start of `ReversePath` (driven down the list), then a pause of
// `SpawnRate`. Each car gets a copy of its driver at the holding point, which the car asks
// in. Once the whole scene holds `MaxCars` objects tagged "Car", it tries police cars
// instead (tag "CopCar", at most `MaxCops`), on the same direction toggle, pausing after
// every attempt. A car whose spawn point another vehicle still stands on is not spawned:
// that direction's turn passes without it.
//
// The cars it spawned it also takes away: one farther than `DespawnDist` from the player
// with no player inside goes, with a driver still at its wheel, so far traffic makes room
// for new traffic near the player. `DespawnDist` stays above `MaxDist`, or a car would go
// as soon as it came.
class CarSpawner : public platform::Component {
  ROAM_COMPONENT(CarSpawner)
 public:
  std::vector<platform::Prefab> TheCar;  // traffic cars; the last one is never picked
  int WhichCar = 0;
  platform::Prefab TheDriver;
  float Dist = 0;  // to the player, this frame
  float MinDist = 100;
  float MaxDist = 200;
  float SpawnRate = 3;  // s of pause after a completed spawn step
  std::vector<platform::Ref<platform::Object>> ForwardPath;  // element 0 is the spawn point
  std::vector<platform::Ref<platform::Object>> ReversePath;  // element 0 is the spawn point
  platform::Ref<platform::Object> TheP;                      // found at start
  float MaxCars = 10;  // objects tagged "Car" in the scene, placed ones too
  int CarNo = 0;
  std::vector<platform::Prefab> CopCar;  // police cars; the last one is never picked
  platform::Prefab TheCop;
  int MaxCops = 2;  // objects tagged "CopCar"
  int TheCopsNo = 0;
  int WhichCop = 0;
  float DespawnDist = 300;

  // Where a spawned driver waits until its car seats it, out of everyone's way.
  static constexpr platform::Vec3 kHoldingPoint{0, 1000, 0};

  void SpawnCar();
  void SpawnCarCops();

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  struct Spawned {
    platform::Ref<platform::Object> car;
    platform::Ref<platform::Object> driver;
  };

  // A uniform index from 0 to count − 2 (0 for a single template).
  int PickTemplate(std::size_t count);
  // A copy of `car` on the path the toggle names, with a copy of `driver` as its AI
  // driver, unless a vehicle is in its way there, and the toggle turned; true when it was
  // the reverse path.
  bool SpawnOnPath(const platform::Prefab& car, const platform::Prefab& driver);
  void RetireFarCars();

  float timestamp = 0;
  int SwitchPath = 0;  // 0 forward next, 1 reverse next; traffic and police share it
  std::vector<Spawned> spawned_;
};

}  // namespace roam
