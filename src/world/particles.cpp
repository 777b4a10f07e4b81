#include "world/particles.h"

#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/trailer.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

void Particles::OnStart() {
  TheParticels = object().GetComponentInChildren<ParticleSystem>();
}

void Particles::ManualUpdate() {
  // An emitter switched on in this frame has not started yet.
  if (!TheParticels) TheParticels = object().GetComponentInChildren<ParticleSystem>();
  ParticleSystem* emitter = TheParticels.Get();
  if (!emitter) return;
  // Dust flies under a vehicle the player drives and under a trailer on its hitch.
  const VehicleManagerOld* vehicle = object().GetComponentInParent<VehicleManagerOld>();
  const Trailer* trailer = object().GetComponentInParent<Trailer>();
  if (!(vehicle && vehicle->TheP) && !(trailer && trailer->TheJoint)) {
    emitter->simulationSpeed = 0;
    return;
  }
  if (Speed > MinSpeed) {
    emitter->Play();
  } else {
    emitter->Stop();
  }
  const RigidBody* body = object().GetComponentInParent<RigidBody>();
  Speed = body ? body->Velocity().Magnitude() : 0.0f;
  emitter->simulationSpeed = Speed;
  emitter->emissionRateOverTime = Speed * 10;
}

void Particles::Reflect(Reflector& r) {
  r.Field("TheParticels", TheParticels);
  r.Field("Speed", Speed);
  r.Field("MinSpeed", MinSpeed);
}

}  // namespace roam
