#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/world.h"

namespace roam::platform {
class AudioSource;
}

namespace roam {

class GameManager;
class ObjectPoolScript;

// A gun in a character model's hand: it fires physical rounds out of its muzzle at its
// fire rate, counts its clip and spare clips, and asks its model for a reload (the model
// refills it once the reload time has passed). A gun only runs while its slot is out.
class GunManager : public platform::Component {
  ROAM_COMPONENT(GunManager)
 public:
  float FireRate = 0.3f;  // least time between two shots
  platform::Ref<platform::AudioSource> GunSound;
  platform::Prefab Bullet;  // the round spawned when the game does not pool them
  float BulletForce = 1000;
  platform::Ref<platform::Object> Muzzle;  // the player's guns fire from the camera's muzzle
  int ClipSize = 9;
  int Bullets = 0;  // a full clip at start
  int Mag = 3;      // spare clips (only the player's guns count them)
  float ReloadTime = 3;
  float Damage = 1;  // written into every round this gun fires
  platform::Ref<GameManager> TheManager;
  platform::Ref<ObjectPoolScript> objectPoolScript;

  // One shot, if the fire-rate window has passed and the clip is not empty.
  void Shoot();
  // Launches a round from the pool.
  void Fire();

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void Aim();
  void Launch(platform::Object& round);

  float Timestamp = 0;
};

}  // namespace roam
