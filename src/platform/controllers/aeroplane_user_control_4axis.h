#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {

class AeroplaneController;
class Reflector;

// The aeroplane's four-axis user control: the game writes throttle, air brakes, roll and
// pitch here (PascalCase fields); every physics step this component calls the aeroplane
// controller's Move with them and its own configured yaw.
//
// `readInput` (desktop use without the game) fills the inputs from the keyboard each
// step: roll "Horizontal", pitch "Vertical", throttle up/down keys, air brakes "Jump", and
// yaw from the yaw keys.
class AeroplaneUserControl4Axis : public Component {
  ROAM_COMPONENT(AeroplaneUserControl4Axis)
 public:
  float ThrottleInput = 0;  // −1..1: opens (positive) or closes (negative) the engine
  bool AirBrakes = false;
  float RollInput = 0;
  float PitchInput = 0;

  float yawInput = 0;   // the configured yaw, −1..1
  std::string yawAxis;  // when set, the yaw is read from this input axis instead
  bool readInput = false;
  std::string throttleUpKey = "E";
  std::string throttleDownKey = "Q";
  std::string yawLeftKey = "Z";
  std::string yawRightKey = "X";

  // The yaw handed to the last Move.
  float Yaw = 0;

  void OnStart() override;
  void OnPhysicsStep() override;
  void Reflect(Reflector& reflector) override;

 private:
  Ref<AeroplaneController> aeroplane_;
};

}  // namespace roam::platform
