#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class GameManager;
class GrapplingHook;

// Makes an object tappable. While the full map is open a tap on it (seen through the
// full-map camera) sets the waypoint. Otherwise it aims the grappling hook there, or, on
// a loose object (IsObject), ties the rope to it to pull it. On a vehicle it also scales
// the swing force.
class GrappleDetect : public platform::Component {
  ROAM_COMPONENT(GrappleDetect)
 public:
  platform::Ref<GameManager> TheMan;
  platform::Ref<GrapplingHook> TheHook;
  bool IsObject = false;
  platform::Ref<platform::Object> PullPoint;
  float GrappleForceMultiplier = 1;

  void OnStart() override;
  void OnPress(const platform::PointerPress& press) override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void AimHook(GrapplingHook& hook, const platform::PointerPress& press);
};

}  // namespace roam
