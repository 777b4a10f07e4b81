#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Animator;
}

namespace roam {

class BikeController;
class controlHub;

// The motorbike rider, on the player's model; the model enables it exactly while the
// player rides a motorbike. It leans the rider into turns and weight shifts, slides them
// along the seat, puts a foot down at low speed and pushes back in reverse, keeps the
// hands on the grips and the head on a look point, and throws the player into the ragdoll
// once when the bike crashes. The bike's own points come from its BikeManager.
class BikerAnim : public platform::Component {
  ROAM_COMPONENT(BikerAnim)
 public:
  platform::Ref<platform::Animator> myAnimator;
  platform::Ref<controlHub> outsideControls;
  platform::Ref<platform::Object> bikeRideOn;
  platform::Ref<BikeController> bikeController;
  platform::Ref<platform::Object> camPoint;
  platform::Ref<platform::Object> poi01;
  float distanceToPoi = 0;
  platform::Ref<platform::Object> IK_rightHandTarget;
  platform::Ref<platform::Object> IK_leftHandTarget;
  platform::Ref<platform::Object> fakeCharPhysJoint;

  // Below this speed (km/h) the rider puts a foot down, or pushes back in reverse.
  static constexpr float kLowSpeed = 15;

  void OnStart() override;
  void OnFrame() override;
  void OnIkPass(int layer) override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void Wire();
  void Ramps(const controlHub& hub, float dt);
  void ReturnToCentre(const controlHub& hub, float dt);
  void Crash();
  void SpeedPoses();
  void SetFloat(const char* name, float value);
  void SetLayer(int layer, float weight);

  platform::Ref<platform::Object> lookPoint;
  int IK_rightWeight = 1;
  int IK_leftWeight = 1;
  float bikerLeanAngle = 0;
  float bikerMoveAlong = 0;
  float reverseSpeed = 0;
  bool ragdollLaunched = false;
};

}  // namespace roam
