#include "combat/canon.h"

#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"

namespace roam {

using namespace roam::platform;

void Canon::Shoot() {
  if (!(Timestamp < world().Time()) || !Projectile || !Muzzle) return;
  Timestamp = static_cast<float>(world().Time()) + FireRate;
  const Transform& muzzle = Muzzle->transform;
  Object& shot = world().Spawn(Projectile, muzzle.Position(), muzzle.Rotation());
  // The same push whatever the frame took: a long frame does not fire harder.
  if (auto* body = shot.GetComponent<RigidBody>()) {
    body->AddForce(muzzle.Forward() * ProjectileForce);
  }
}

void Canon::Reflect(Reflector& r) {
  r.Field("ProjectileForce", ProjectileForce);
  r.Field("Muzzle", Muzzle);
  r.Field("FireRate", FireRate);
  r.Call("Shoot", [this] { Shoot(); });
}

}  // namespace roam
