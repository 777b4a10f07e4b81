#pragma once

#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace roam::platform {
class Collider;
class World;
}  // namespace roam::platform

namespace roam {

class GameManager;

// A collectible coin (an object tagged "Coin" with a sphere trigger): touched while alive
// it pays its amount, flies up and shrinks, stays away for its respawn time and then is
// back in place at full size. Coins are not remembered between runs.
class Coin : public platform::Component {
  ROAM_COMPONENT(Coin)
 public:
  int CointAmount = 1000;
  bool IsDead = false;  // collected and not yet back
  float RespawnTime = 5;
  platform::Vec3 StartPos;
  platform::Vec3 TargetPos{0, 5, 0};  // an offset until start, then the point it flies to
  float Movespeed = 5;
  platform::Vec3 StartScale;
  platform::Vec3 TargetScale;
  float Scalespeed = 5;

  // Pays the coin when it is alive and sends it away; false when it was away already, so
  // a vehicle of several colliders touching it in one step is paid once.
  bool Pickup();
  void AddTime();

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  double timestamp = 0;  // when the coin comes back
};

// The coin pickup the collectors perform on a collider they touch: the player's trigger
// on foot (no sound) and a vehicle the player drives (with the manager's coin sound).
// Pays when the collider's object is tagged "Coin" and its coin is alive; says whether it
// paid. `coinSound` may be null for a silent pickup.
bool CollectCoin(platform::Collider& touched, GameManager* coinSound);

// A coin standing at `position`: tagged "Coin", a gold disc with a sphere trigger.
platform::Object& BuildCoin(platform::World& world, platform::Vec3 position);

}  // namespace roam
