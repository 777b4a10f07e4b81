#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class GameManager;

// Makes an object tappable. While the full map is open a tap on it (seen through the
// full-map camera) sets the waypoint; the rope of the grappling hook, which the same tap
// fires while the map is closed, is not part of this build, so such a tap does nothing.
class GrappleDetect : public platform::Component {
  ROAM_COMPONENT(GrappleDetect)
 public:
  platform::Ref<GameManager> TheMan;

  void OnStart() override;
  void OnPress(const platform::PointerPress& press) override;
  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
