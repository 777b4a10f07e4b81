#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class BikeController;
class GameManager;
class controlHub;

// On each motorbike: hands the handbrake toggle to the shared controls as the rear brake
// while the player rides this bike, and puts the bike back on its wheels when the player
// walks up to it after a crash (5 to 10 m away, or inside its entry volume). It also holds
// the bike's points the rider's animation takes while the player rides it.
class BikeManager : public platform::Component {
  ROAM_COMPONENT(BikeManager)
 public:
  platform::Ref<GameManager> TheMan;
  platform::Ref<platform::Object> bikeRideOn;  // the motorbike's object
  platform::Ref<platform::Object> camPoint;    // where the rider looks by default
  platform::Ref<platform::Object> poi01;       // a point of interest, looked at within range
  float distanceToPoi = 0;
  platform::Ref<platform::Object> IK_rightHandTarget;  // the handlebar grips
  platform::Ref<platform::Object> IK_leftHandTarget;
  platform::Ref<platform::Object> fakeCharPhysJoint;  // the rider copies its tilt

  void OnStart() override;
  void OnFrame() override;
  void OnTriggerStay(platform::Collider& other) override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void RequestRestart();

  platform::Ref<BikeController> bike_;
  platform::Ref<controlHub> hub_;
};

}  // namespace roam
