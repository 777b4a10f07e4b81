#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Animator;
}

namespace roam {

class VehicleManagerOld;

// Pulls one limb of a character model onto a target in the animator's IK pass: a driver's
// hands onto the wheel and feet onto the pedals, a passenger's onto the passenger points,
// and the companion's hands onto its gun's grips while it fights. One component per limb,
// on the model beside its animator. The player's limbs are left alone on foot.
class IKControl : public platform::Component {
  ROAM_COMPONENT(IKControl)
 public:
  platform::Ref<platform::Animator> animator;
  bool ikActive = false;
  platform::Ref<platform::Object> BodyPart;  // this limb's target
  platform::Ref<platform::Object> lookObj;   // looked at while active
  bool IsLeftHand = false;
  bool IsRightHand = false;
  bool IsRightLeg = false;
  bool IsLeftLeg = false;

  void OnStart() override;
  void OnIkPass(int layer) override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  // False when the pass should leave every weight as it is.
  bool UpdateActivity();
  void ChooseTargets();
  void Apply();

  platform::Ref<VehicleManagerOld> PartHolders;  // the last vehicle ridden
};

}  // namespace roam
