#include "vehicles/grappling_hook.h"

#include "characters/player.h"
#include "core/game_manager.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/grapple_detect.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

namespace {
constexpr float kRopeReach = 50;  // m the aiming ray reaches
// An object more than this much heavier than the vehicle is not dragged at the vehicle's
// strength: both are pulled by the vehicle's mass instead.
constexpr float kMassMargin = 1000;
constexpr float kObjectPull = 50;   // per kg of the object
constexpr float kVehiclePull = 10;  // per kg, on the vehicle and on a heavy object
}  // namespace

bool GrapplingHook::Anchored() const {
  return TargetPos && TargetPos->ActiveSelf();
}

void GrapplingHook::OnStart() {
  if (Object* player = world().FindWithTag("Player")) TheP = player->GetComponent<Player>();
  if (Object* controller = world().FindWithTag("GameController"))
    TheMan = controller->GetComponent<GameManager>();
  if (TargetPos) TargetPos->SetActive(false);
}

void GrapplingHook::RayToTarget() {
  if (!TargetPos || !RayObj) return;
  Transform& ray = RayObj->transform;
  ray.LookAt(TargetPos->transform.Position());
  RaycastHit hit;
  const bool found =
      PhysicsWorld::Of(world()).Raycast(ray.Position(), ray.Forward(), hit, kRopeReach);
  if (found) TargetPos->transform.SetPosition(hit.point);
  TargetPos->SetActive(found);
}

void GrapplingHook::OnFrame() {
  if (RayObj && TheCam) RayObj->transform.SetPosition(TheCam->transform.Position());
  Object* vehicle = TheP ? TheP->TheVehicle.Get() : nullptr;
  VehicleManagerOld* manager = vehicle ? vehicle->GetComponent<VehicleManagerOld>() : nullptr;
  if (manager && Anchored() && TheMan && TheMan->IsGrapple) {
    Hold(*vehicle, *manager);
  } else {
    Release();
  }
}

void GrapplingHook::Hold(Object& vehicle, VehicleManagerOld& manager) {
  vehicle_ = &vehicle;
  Transform& anchor = TargetPos->transform;
  const Vec3 at = vehicle.transform.Position();
  DistDiff = (at - anchor.Position()).Magnitude();
  anchor.LookAt(at);
  const GrappleDetect* pulled =
      TheObjectPull ? TheObjectPull->GetComponent<GrappleDetect>() : nullptr;
  if (IsObjectPull) {
    if (RopeEnd1 && manager.GrapplePullPoint)
      RopeEnd1->transform.SetPosition(manager.GrapplePullPoint->transform.Position());
    if (RigidBody* body = TheObjectPull ? TheObjectPull->GetComponent<RigidBody>() : nullptr;
        body && DistDiff > 0)
      ApplyForce(*body);
    if (pulled && pulled->PullPoint) anchor.SetPosition(pulled->PullPoint->transform.Position());
  } else {
    if (RigidBody* body = vehicle.GetComponent<RigidBody>()) ApplyForce(*body);
    if (ChainPull) ChainPull->SetActive(false);
    if (RopeEnd1 && manager.GrapplePoint)
      RopeEnd1->transform.SetPosition(manager.GrapplePoint->transform.Position());
  }
  if (StartPos) StartPos->transform.SetPosition(at);
  if (EndPoint) {
    EndPoint->connectedBody = vehicle.GetComponent<RigidBody>();
    // A pulled object is drawn in by the rope's forces alone. Tied to the vehicle as well,
    // the rope would keep the vehicle on a leash round the point where the object was hit
    // (the rope's fixed end is held to the world there) while the anchor follows the object.
    EndPoint->SetEnabled(!IsObjectPull);
  }
  if (TheChain) TheChain->SetActive(true);
  if (RopeStart) RopeStart->transform.SetPosition(anchor.Position());
  if (RopeEnd) RopeEnd->transform.SetPosition(at);
}

void GrapplingHook::Release() {
  TheObjectPull.Reset();
  vehicle_.Reset();
  if (ChainPull) ChainPull->SetActive(false);
  if (TheChain) TheChain->SetActive(false);
  if (TargetPos) TargetPos->SetActive(false);
}

// The named points are world positions; the hook's own transform is laid over them, so
// the hook object sits at the origin, unturned, for them to stay where they are.
Vec3 GrapplingHook::ForcePoint(const Ref<Object>& point) const {
  return transform().TransformPoint(point ? point->transform.Position() : Vec3());
}

void GrapplingHook::ApplyForce(RigidBody& body) {
  Object* vehicle = vehicle_.Get();
  if (!vehicle || !TargetPos) return;
  const VehicleManagerOld* manager = vehicle->GetComponent<VehicleManagerOld>();
  if (!manager) return;
  const Vec3 f = TargetPos->transform.Forward();
  const float rope = DistDiff * world().DeltaTime();
  if (!IsObjectPull) {
    const GrappleDetect* detect = vehicle->GetComponent<GrappleDetect>();
    const float multiplier = detect ? detect->GrappleForceMultiplier : 1.0f;
    body.AddForceAtPosition(f * multiplier * TheForce * rope, ForcePoint(manager->GrapplePoint));
    return;
  }
  RigidBody* vehicleBody = vehicle->GetComponent<RigidBody>();
  const GrappleDetect* pulled =
      TheObjectPull ? TheObjectPull->GetComponent<GrappleDetect>() : nullptr;
  const Vec3 pullPoint = ForcePoint(pulled ? pulled->PullPoint : Ref<Object>());
  const Vec3 vehiclePoint = ForcePoint(manager->GrapplePullPoint);
  const float mo = body.mass;
  const float mv = vehicleBody ? vehicleBody->mass : 0.0f;
  if (mo - mv < kMassMargin) {
    body.AddForceAtPosition(f * mo * kObjectPull * rope, pullPoint);
    // A vehicle far heavier than the object is not held back by it.
    if (vehicleBody && !(mv - mo > kMassMargin))
      vehicleBody->AddForceAtPosition(-f * mo * kVehiclePull * rope, vehiclePoint);
  } else if (vehicleBody) {
    vehicleBody->AddForceAtPosition(-f * mv * kVehiclePull * rope, vehiclePoint);
    body.AddForceAtPosition(f * mv * kVehiclePull * rope, pullPoint);
  }
}

void GrapplingHook::Reflect(Reflector& r) {
  r.Field("TargetPos", TargetPos);
  r.Field("RayObj", RayObj);
  r.Field("TheCam", TheCam);
  r.Field("TheForce", TheForce);
  r.Field("DistDiff", DistDiff);
  r.Field("IsObjectPull", IsObjectPull);
  r.Field("TheObjectPull", TheObjectPull);
  r.Field("EndPoint", EndPoint);
  r.Field("TheChain", TheChain);
  r.Field("ChainPull", ChainPull);
  r.Field("StartPos", StartPos);
  r.Field("RopeStart", RopeStart);
  r.Field("RopeEnd", RopeEnd);
  r.Field("RopeEnd1", RopeEnd1);
  r.Field("TheP", TheP);
  r.Field("TheMan", TheMan);
  r.Call("RayToTarget", [this] { RayToTarget(); });
}

}  // namespace roam
