#pragma once

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class GameManager;

// The map icon of one tracked thing (a parked vehicle, a repair shop, a trailer, a
// challenge). The icon is a plain scene object that only the map cameras see; it has no
// step of its own: the world's once-a-second refresh places and sizes it, so icons cost
// nothing per frame.
class MapIcon : public platform::Component {
  ROAM_COMPONENT(MapIcon)
 public:
  platform::Ref<platform::Object> TheP;   // the tracked object
  platform::Ref<platform::Object> Arrow;  // the icon
  platform::Vec3 ArrowPos;                // icon offset from the tracked object
  platform::Ref<GameManager> TheMan;

  // Puts the icon over the tracked object, flat, drawn larger as the full map zooms out.
  void ManuallyUpdate();

  void OnStart() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  platform::Vec3 OrigiArrowScale;
};

}  // namespace roam
