/*
 * Drives the map rig late in the frame, once the player has moved. WaypointTap stores a tapped
 * point in the manager's MapLocation; OnLateFrame puts the marker there while the map is open, and
 * SetNewLocation casts a ray down from the marker to find ActualPos, which the waypoint arrow's
 * beacon uses. Sizes are worked out from the originals saved in OnStart, so zoom never compounds.
 */
#include "world/map_cam.h"

#include "core/game_manager.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

namespace {

// How far below the full-map camera a tap puts the waypoint.
constexpr float kTapDepth = 50;
// The tap limits, in pixels right of and above the screen centre.
constexpr int kTapRightLimit = 440;
constexpr int kTapUpLimit = 240;
// The full-map camera waits at this height above the player while the map is closed.
constexpr float kFullMapHeight = 1000;

void Detach(Object& object) {
  object.transform.SetParent(nullptr);
}

}  // namespace

void MapCam::OnStart() {
  if (!TheMan) {
    if (Object* controller = world().FindWithTag("GameController")) {
      TheMan = controller->GetComponent<GameManager>();
    }
  }
  // WaypointTap converts taps through this camera and refuses them until it is set.
  if (TheMan && FullMapCam) TheMan->TheMapCam = FullMapCam;
  if (Arrow) {
    // Detached before its scale is read, because a local scale is relative to the parent.
    Detach(*Arrow);
    OrigiArrowScale = Arrow->transform.LocalScale();
  }
  if (FullMapCam) OrigiSize = FullMapCam->orthographicSize;
  if (LocationPointer) OrigiLocationScale = LocationPointer->transform.LocalScale();
}

void MapCam::OnLateFrame() {
  GameManager* man = TheMan.Get();
  Object* player = TheP.Get();
  if (!man || !player) return;
  const Vec3 playerPos = player->transform.Position();
  const float scale = man->MapScale;

  if (Arrow) Arrow->transform.SetPosition(playerPos + ArrowPos);
  if (FullMapCam) FullMapCam->orthographicSize = OrigiSize * scale;
  // A hunted card's own position serves as the waypoint point; with the map open, a ray hit below
  // still replaces it.
  if (man->CardHunt) ActualPos = man->MapLocation;

  if (man->MapLocation != Vec3::Zero() && man->IsMap) {
    if (LocationPointer) {
      Object& marker = *LocationPointer;
      marker.SetActive(true);
      // Anything left under the rig would be carried along when the rig moves further down.
      if (RayCast) Detach(*RayCast);
      Detach(marker);
      marker.transform.SetPosition(man->MapLocation);
      // The marker swells toward ten times its size and snaps back once a period.
      const Vec3 normal = OrigiLocationScale * scale;
      if (AttentionTimestamp < world().Time()) {
        marker.transform.SetLocalScale(normal);
        AttentionTimestamp = world().Time() + AttentionRate;
      } else {
        // Both the target and the growth rate follow the zoom: at scale 2, a marker of original
        // size 1 grows from 2 toward 20 at up to 200 units a second.
        marker.transform.SetLocalScale(MoveTowards(marker.transform.LocalScale(), normal * 10,
                                                   scale * 100 * world().DeltaTime()));
      }
    }
    if (Arrow) Arrow->transform.SetLocalScale(OrigiArrowScale * scale);
  } else {
    // Done only while the map is closed, so the camera stays where the player was at the moment of
    // opening.
    if (!man->IsMap && FullMapCam) {
      // The full map opens centred over the player.
      Object& camera = FullMapCam->object();
      // Freed from the rig, the camera is not dragged to FullMapOffset when the map opens.
      Detach(camera);
      camera.transform.SetPosition(Vec3(playerPos.x, kFullMapHeight, playerPos.z));
    }
    if (LocationPointer) LocationPointer->SetActive(false);
    if (Arrow)
      Arrow->transform.SetLocalScale(man->IsMap ? OrigiArrowScale * scale : OrigiArrowScale);
  }

  if (FullMapCam) FullMapCam->object().SetActive(man->IsMap);
  if (SmallMapCam) SmallMapCam->object().SetActive(!man->IsMap);

  if (man->IsMap) {
    object().transform.SetPosition(FullMapOffset);
    // Must follow the marker's placement above, since the ray starts from the marker.
    SetNewLocation();
  } else {
    object().transform.SetPosition(playerPos + Offset);
  }

  // Only the player's heading is taken, so pitch and roll don't tilt the icon.
  if (Arrow) Arrow->transform.SetEulerAngles(Vec3(-90, 0, player->transform.EulerAngles().y));
}

void MapCam::SetNewLocation() {
  if (!RayCast || !LocationPointer) return;
  RayCast->transform.SetPosition(LocationPointer->transform.Position());
  RaycastHit hit;
  if (PhysicsWorld::Of(world()).Raycast(RayCast->transform.Position(), Vec3::Down(), hit)) {
    ActualPos = hit.point;
  }
}

bool WaypointTap(GameManager& manager, Vec2 screenPoint, int screenWidth, int screenHeight) {
  const Camera* camera = manager.TheMapCam.Get();
  if (!camera) return false;
  const int x = static_cast<int>(screenPoint.x);
  const int y = static_cast<int>(screenPoint.y);
  // Either limit alone refuses the tap. On a 1280 by 720 screen that means x from 1080 up, or y
  // from 600 up; there is no limit to the left or below.
  if (x - screenWidth / 2 >= kTapRightLimit || y - screenHeight / 2 >= kTapUpLimit) return false;
  // Only the manager's point changes here; marker and ground point follow in the next OnLateFrame
  // with the map open.
  manager.MapLocation = camera->ScreenToWorldPoint(Vec3(screenPoint.x, screenPoint.y, kTapDepth));
  return true;
}

void MapCam::Reflect(Reflector& r) {
  r.Field("TheP", TheP);
  r.Field("Offset", Offset);
  r.Field("FullMapOffset", FullMapOffset);
  r.Field("Arrow", Arrow);
  r.Field("ArrowPos", ArrowPos);
  r.Field("TheMan", TheMan);
  r.Field("SmallMapCam", SmallMapCam);
  r.Field("FullMapCam", FullMapCam);
  r.Field("LocationPointer", LocationPointer);
  r.Field("RayCast", RayCast);
  r.Field("ActualPos", ActualPos);
}

}  // namespace roam
