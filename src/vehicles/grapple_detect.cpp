#include "vehicles/grapple_detect.h"

#include "core/game_manager.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/grappling_hook.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

namespace {
constexpr float kAimDepth = 50;  // m in front of the camera the tap is aimed at
}  // namespace

void GrappleDetect::OnStart() {
  if (Object* hook = world().FindWithTag("GrappleHook"))
    TheHook = hook->GetComponent<GrapplingHook>();
}

void GrappleDetect::OnPress(const PointerPress& press) {
  GrapplingHook* hook = TheHook.Get();
  if (!hook || !press.camera || !hook->TargetPos) return;
  // With the full map open a tap marks the map instead; the map takes it from there.
  if (hook->TheMan && hook->TheMan->IsMap) return;
  const VehicleManagerOld* vehicle = object().GetComponentInParent<VehicleManagerOld>();
  if ((vehicle && (vehicle->TheP || vehicle->AIDriver)) || hook->Anchored()) return;
  world().log().Info("Clicked");
  hook->TargetPos->transform.SetPosition(
      press.camera->ScreenToWorldPoint(Vec3(press.screenPoint.x, press.screenPoint.y, kAimDepth)));
  hook->RayToTarget();
  hook->IsObjectPull = IsObject;
  hook->TheObjectPull = &object();
}

void GrappleDetect::Reflect(Reflector& r) {
  r.Field("TheHook", TheHook);
  r.Field("IsObject", IsObject);
  r.Field("PullPoint", PullPoint);
  r.Field("GrappleForceMultiplier", GrappleForceMultiplier);
}

}  // namespace roam
