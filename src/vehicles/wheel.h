#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class WheelCollider;
}

namespace roam {

class GameManager;
class VehicleManagerOld;

// A visual wheel that follows a wheel collider the platform controllers do not animate.
// On an aeroplane's landing gear it is the wheel brake (the throttle lever pulled fully
// back) and, on the nose wheel, the ground steering; there it leaves the visual alone.
class Wheel : public platform::Component {
  ROAM_COMPONENT(Wheel)
 public:
  platform::Ref<platform::WheelCollider> wheelC;
  bool IsPlaneWheel = false;
  bool IsSteerWheel = false;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void LandingGear(platform::WheelCollider& wheel);

  platform::Ref<GameManager> TheMan;
  platform::Ref<VehicleManagerOld> manager_;
};

}  // namespace roam
