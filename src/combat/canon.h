#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/world.h"

namespace roam {

// A fixed turret that fires a projectile out of its muzzle every `FireRate` seconds,
// aimed nowhere in particular; what it fires removes itself.
class Canon : public platform::Component {
  ROAM_COMPONENT(Canon)
 public:
  platform::Prefab Projectile;
  float ProjectileForce = 1000;  // one physics step's worth of it, per shot
  platform::Ref<platform::Object> Muzzle;
  float FireRate = 1;

  void Shoot();

  void OnFrame() override { Shoot(); }
  void Reflect(platform::Reflector& reflector) override;

 private:
  float Timestamp = 0;
};

}  // namespace roam
