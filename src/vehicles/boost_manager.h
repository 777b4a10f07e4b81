#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class GameManager;
class VehicleManagerOld;

// The boost on a vehicle: while the boost service runs (GameManager.IsBoosting) and the
// player drives this vehicle, it pushes the vehicle forward, and its effect `Holder` shows
// for as long as the boost lasts plus `ShowTime`. A vehicle nobody drives shows nothing.
class BoostManager : public platform::Component {
  ROAM_COMPONENT(BoostManager)
 public:
  platform::Ref<platform::Object> Holder;
  float ShowTime = 1;
  // Forward push while boosting, m/s² whatever the mass: about 10 km/h more each second.
  float Acceleration = 2.78f;

  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  bool Driven() const;
  bool PlayerBoosting() const;

  float showTimestamp = 0;
  platform::Ref<GameManager> TheMan;
  platform::Ref<VehicleManagerOld> vehicle_;
};

}  // namespace roam
