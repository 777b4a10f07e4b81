#pragma once

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class GameManager;
class MapCam;

// The arrow that hovers over the player (or the player's vehicle) and points at the
// waypoint, with a beacon standing on the waypoint's ground point and a label giving the
// distance to it. During a challenge it points at the next gate instead and the label
// goes. Hidden while the full map is open or there is nothing to point at; the arrow
// alone also goes within 20 m of the beacon.
class LocationPointer : public platform::Component {
  ROAM_COMPONENT(LocationPointer)
 public:
  platform::Ref<platform::Object> TargetPlayer;    // what the arrow hovers over
  platform::Ref<platform::Object> TargetLocation;  // the beacon, free of its parent
  platform::Ref<GameManager> TheMan;
  platform::Ref<platform::Object> VisibleParts;  // the arrow's geometry
  platform::Vec3 Offset;                         // the arrow above TargetPlayer
  platform::Ref<MapCam> MapCamera;               // the waypoint's ground point
  platform::Vec3 PlayerOffset;                   // more of it on foot
  platform::Ref<platform::Object> DistanceShow;  // holds the distance label
  float Distance = 0;                            // from the player to the beacon, m

  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  // What the arrow points at during a challenge: the next gate while it shows, else the
  // last checkpoint. Null without a running challenge's course.
  const platform::Object* ChallengeTarget() const;
  void ShowLabel();
};

}  // namespace roam
