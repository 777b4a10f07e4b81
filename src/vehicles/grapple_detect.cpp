#include "vehicles/grapple_detect.h"

#include "core/game_manager.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/grappling_hook.h"
#include "vehicles/vehicle_manager_old.h"
#include "world/map_cam.h"

namespace roam {

using namespace roam::platform;

namespace {
constexpr float kAimDepth = 50;  // m in front of the camera the tap is aimed at
}  // namespace

void GrappleDetect::OnStart() {
  if (Object* controller = world().FindWithTag("GameController")) {
    TheMan = controller->GetComponent<GameManager>();
  }
  if (Object* hook = world().FindWithTag("GrappleHook"))
    TheHook = hook->GetComponent<GrapplingHook>();
}

void GrappleDetect::OnPress(const PointerPress& press) {
  GameManager* man = TheMan.Get();
  if (man && man->IsMap) {
    const Device& device = world().device();
    WaypointTap(*man, press.screenPoint, device.screenWidth, device.screenHeight);
    return;
  }
  if (GrapplingHook* hook = TheHook.Get()) AimHook(*hook, press);
}

void GrappleDetect::AimHook(GrapplingHook& hook, const PointerPress& press) {
  if (!press.camera || !hook.TargetPos) return;
  const VehicleManagerOld* vehicle = object().GetComponentInParent<VehicleManagerOld>();
  if ((vehicle && (vehicle->TheP || vehicle->AIDriver)) || hook.Anchored()) return;
  world().log().Info("Clicked");
  hook.TargetPos->transform.SetPosition(
      press.camera->ScreenToWorldPoint(Vec3(press.screenPoint.x, press.screenPoint.y, kAimDepth)));
  hook.RayToTarget();
  hook.IsObjectPull = IsObject;
  hook.TheObjectPull = &object();
}

void GrappleDetect::Reflect(Reflector& r) {
  r.Field("TheMan", TheMan);
  r.Field("TheHook", TheHook);
  r.Field("IsObject", IsObject);
  r.Field("PullPoint", PullPoint);
  r.Field("GrappleForceMultiplier", GrappleForceMultiplier);
}

}  // namespace roam
