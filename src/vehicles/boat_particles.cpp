/*
 * Measures the hull's speed each frame and uses it both to show or hide the wake and to set its
 * playback rate.
 */
#include "vehicles/boat_particles.h"

#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "platform/scene/reflection.h"
#include "vehicles/floater.h"

namespace roam {

using namespace roam::platform;

void BoatParticles::OnStart() {
  TheParticels = object().GetComponentInChildren<ParticleSystem>(true);  // the wake starts hidden
  TheBoat = object().GetComponentInParent<Floater>();
}

void BoatParticles::OnFrame() {
  ParticleSystem* wake = TheParticels.Get();
  if (!wake) return;
  // Speed still holds the previous frame's value here; with no hull it falls to zero below, which
  // hides the wake one frame later.
  wake->object().SetActive(Speed > MinSpeed);
  const RigidBody* hull = TheBoat ? TheBoat->object().GetComponent<RigidBody>() : nullptr;
  Speed = hull ? hull->Velocity().Magnitude() : 0.0f;
  wake->simulationSpeed = Speed;
}

void BoatParticles::Reflect(Reflector& r) {
  r.Field("TheParticels", TheParticels);
  r.Field("Speed", Speed);
  r.Field("MinSpeed", MinSpeed);
}

}  // namespace roam
