#pragma once

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Camera;
class Transform;
}  // namespace roam::platform

namespace roam {

class GameManager;

// The map rig: the map is the real world seen from high above by two top-down cameras. The
// minimap camera hangs under the rig, which follows the player while the full map is closed;
// the full-map camera waits above the player and freezes there when the map opens, zoomed
// by the map slider. The rig also places the player's icon and the waypoint marker, and
// finds the ground under the marker for the waypoint pointer.
class MapCam : public platform::Component {
  ROAM_COMPONENT(MapCam)
 public:
  platform::Ref<platform::Object> TheP;
  platform::Vec3 Offset{0, 200, 0};          // rig above the player, map closed
  platform::Vec3 FullMapOffset{0, 1000, 0};  // rig's world position, map open
  platform::Ref<platform::Object> Arrow;     // the player's icon
  platform::Vec3 ArrowPos;                   // icon offset from the player
  platform::Ref<GameManager> TheMan;
  platform::Ref<platform::Camera> SmallMapCam;
  platform::Ref<platform::Camera> FullMapCam;       // orthographic
  platform::Ref<platform::Object> LocationPointer;  // the waypoint marker
  platform::Ref<platform::Object> RayCast;          // origin of the ray under the marker
  platform::Vec3 ActualPos;                         // ground point of the waypoint

  // Finds the ground under the marker; ActualPos keeps its value over open sky.
  void SetNewLocation();

  void OnStart() override;
  void OnLateFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  float OrigiSize = 0;
  platform::Vec3 OrigiArrowScale;
  platform::Vec3 OrigiLocationScale;
  float AttentionRate = 1;
  double AttentionTimestamp = 0;
};

// A tap on the open full map: a press that is not too far right of or above the screen
// centre (the top-right corner holds the map's buttons) sets the waypoint 50 m below the
// full-map camera. False when the press is refused or there is no full-map camera.
bool WaypointTap(GameManager& manager, platform::Vec2 screenPoint, int screenWidth,
                 int screenHeight);

}  // namespace roam
