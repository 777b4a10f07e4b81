#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class ParticleSystem;
}

namespace roam {

// Dust that follows the speed of the vehicle or trailer it hangs under: it plays above
// MinSpeed and emits ten particles per second per m/s. It has no step of its own: the
// wheel dust manager evaluates it at its own rate. A vehicle nobody drives, or a trailer
// off its hitch, freezes its dust in place.
class Particles : public platform::Component {
  ROAM_COMPONENT(Particles)
 public:
  platform::Ref<platform::ParticleSystem> TheParticels;
  float Speed = 0;  // m/s, measured at the last evaluation
  float MinSpeed = 2;

  void ManualUpdate();

  void OnStart() override;
  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
