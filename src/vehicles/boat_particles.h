#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class ParticleSystem;
}

namespace roam {

class Floater;

// The wake behind a boat: it shows above MinSpeed and runs as fast as the boat goes. Sits
// on a child of the boat, above the wake's own object, which it switches on and off.
class BoatParticles : public platform::Component {
  ROAM_COMPONENT(BoatParticles)
 public:
  platform::Ref<platform::ParticleSystem> TheParticels;
  float Speed = 0;  // m/s, measured in the previous frame
  float MinSpeed = 5;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  platform::Ref<Floater> TheBoat;
};

}  // namespace roam
