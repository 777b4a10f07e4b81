#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {

class CarPhysicsController;
class Reflector;

// The car physics controller's own input: every physics step it reads the engine input
// axes named here and hands them to the CarPhysicsController on its object.
//
// It reads them whenever it is enabled. A car that must ignore the keyboard while nobody
// sits in it either has this component disabled, or names a `drivenLayer`: then the car
// takes input only while its object is on that layer (the game moves the car the player
// drives onto a layer of its own) and otherwise stands with the handbrake on.
class CarUserControl : public Component {
  ROAM_COMPONENT(CarUserControl)
 public:
  std::string throttleAxis = "Vertical";  // forward positive; negative brakes, then reverses
  std::string steerAxis = "Horizontal";
  std::string handbrakeButton = "Jump";  // a button ("Jump", "Fire1") or a key name
  int drivenLayer = -1;                  // 0..31, or −1 for always

  // What the last step handed to the car.
  float Steer = 0;
  float Throttle = 0;
  bool Handbrake = false;

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnDisable() override;
  void Reflect(Reflector& reflector) override;

 private:
  CarPhysicsController* Car();
  Ref<CarPhysicsController> car_;
};

}  // namespace roam::platform
