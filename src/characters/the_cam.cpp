#include "characters/the_cam.h"

#include <algorithm>
#include <cmath>

#include "characters/follow_target_camera.h"
#include "characters/player.h"
#include "characters/probe_ray.h"
#include "characters/ray_cast.h"
#include "core/game_manager.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/controllers/arcade_vehicle_controller.h"
#include "platform/controllers/car_camera_rig.h"
#include "platform/controllers/car_physics_controller.h"
#include "platform/controllers/follow_camera_rig.h"
#include "platform/controllers/helicopter_controller.h"
#include "platform/controllers/on_screen_sticks.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/joystick.h"
#include "vehicles/bike_controller.h"
#include "vehicles/custom_car.h"
#include "vehicles/floater.h"
#include "vehicles/trailer.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

namespace {

constexpr int kRightMouseButton = 1;

// What kind of vehicle the player drives, by the controllers it carries (a vehicle may
// carry several).
struct VehicleKind {
  bool arcade = false;
  bool carPhysics = false;
  bool customCar = false;
  bool motorbike = false;
  bool aeroplane = false;
  bool helicopter = false;
  bool buoyant = false;
  int whichCam = 0;

  explicit VehicleKind(const Object& v)
      : arcade(v.GetComponent<ArcadeVehicleController>() != nullptr),
        carPhysics(v.GetComponent<CarPhysicsController>() != nullptr),
        customCar(v.GetComponent<CustomCar>() != nullptr),
        motorbike(v.GetComponent<BikeController>() != nullptr),
        aeroplane(v.GetComponent<AeroplaneUserControl4Axis>() != nullptr),
        helicopter(v.GetComponent<HelicopterController>() != nullptr),
        buoyant(v.GetComponent<Floater>() != nullptr) {
    if (const auto* manager = v.GetComponent<VehicleManagerOld>()) whichCam = manager->WhichCam;
  }

  bool Recognised() const {
    return arcade || carPhysics || customCar || motorbike || aeroplane || helicopter || buoyant;
  }
  // A car on land (a car that floats counts as a boat).
  bool Car() const { return (arcade || carPhysics || customCar) && !buoyant; }
};

const Object* At(const std::vector<Ref<Object>>& anchors, int index) {
  if (index < 0 || index >= static_cast<int>(anchors.size())) return nullptr;
  return anchors[index].Get();
}

template <class C>
void Switch(const Object& rig, bool on) {
  if (C* camera = rig.GetComponent<C>()) camera->SetEnabled(on);
}

}  // namespace

float TheCam::ClampAngle2(float angle, float from, float to) {
  if (angle < 0) angle += 360;
  if (angle > 180) return std::max(angle, from + 360);
  return std::min(angle, to);
}

void TheCam::OnStart() {
  if (Object* controller = world().FindWithTag("GameController")) {
    TheManager = controller->GetComponent<GameManager>();
  }
}

void TheCam::OnFrame() {
  GameManager* manager = TheManager.Get();
  if (Cam) {
    // Under the sea the view fogs over.
    world().GetService<RenderSettings>().fog = Cam->transform.Position().y < 0;
    if (auto* camera = Cam->GetComponent<Camera>()) {
      // The key is written on the first run; until then the camera keeps its own range.
      const float viewDistance = world().store().GetFloat("ViewDistance");
      if (viewDistance > 0) camera->farClipPlane = viewDistance;
    }
  }

  // The full map has a camera of its own; the rig keeps following meanwhile.
  if (auto* camera = object().GetComponentInChildren<Camera>(true)) {
    camera->SetEnabled(!(manager && manager->IsMap));
  }

  const Player* p = TheP.Get();
  Object* vehicle = p ? p->TheVehicle.Get() : nullptr;
  const bool keyboard = !(manager && manager->IsAndroid);
  if (!p || !p->InVehicle || !vehicle) {
    OrbitStep();
    InputStep();
    DisableAutomaticCameras();
  } else if (MouseX != 0 || MouseY != 0) {
    DisableAutomaticCameras();
    if (VehicleKind(*vehicle).Recognised()) {
      OrbitStep();
      // With a mouse the vehicle orbit turns twice as fast.
      if (keyboard) OrbitStep();
    }
    VehicleTimestamp = static_cast<float>(world().Time()) + kManualVehicleSeconds;
    InputStep();
  } else {
    InputStep();
    const bool reset = manager && manager->ResetCam;
    if (VehicleTimestamp < static_cast<float>(world().Time()) || reset) {
      if (manager) manager->ResetCam = false;
      AutomaticVehicleCamera(*vehicle);
    }
  }

  if (p) {
    Object* hips = p->IsRagdoll ? p->Hips() : nullptr;
    Target = hips ? hips : &p->object();
  }
}

// Turns with last frame's look input (the input step follows), then clamps the pitch.
void TheCam::OrbitStep() {
  Transform& rig = transform();
  const float dt = world().DeltaTime();
  rig.Rotate(Vec3(-MouseY * RotateSpeed * dt, MouseX * RotateSpeed * dt, 0));
  const Vec3 angles = rig.EulerAngles();
  Xrot = ClampAngle2(angles.x, MinX, MaxX);
  rig.SetEulerAngles(Vec3(Xrot, angles.y, 0));
}

void TheCam::InputStep() {
  const Player* p = TheP.Get();
  // No aiming unarmed, ragdolled, recovering or dead.
  const bool mayAim = p && !p->IsRagdoll && !p->InputLocked() && SelectedWeapon() != 0;
  const GameManager* manager = TheManager.Get();
  if (manager && manager->IsAndroid) {
    // Aiming slows the look from the frame after it starts.
    const float gain = IsAiming ? AimMultiplier : MouseMultiplier;
    const Joystick* stick = FindLookStick(manager->object());
    MouseX = stick ? stick->Horizontal() * gain : 0;
    MouseY = stick ? stick->Vertical() * gain : 0;
    IsAiming = manager->AndroidAim && mayAim;
    return;
  }
  const Input& input = world().input();
  MouseX = input.GetAxis("Mouse X");
  MouseY = input.GetAxis("Mouse Y");
  IsAiming = input.GetMouseButton(kRightMouseButton) && mayAim;
}

void TheCam::DisableAutomaticCameras() {
  Switch<CarCameraRig>(object(), false);
  Switch<FollowCameraRig>(object(), false);
  Switch<FollowTargetCamera>(object(), false);
}

bool TheCam::AutomaticCameraOn() const {
  for (Component* c : object().Components()) {
    if ((dynamic_cast<CarCameraRig*>(c) || dynamic_cast<FollowCameraRig*>(c) ||
         dynamic_cast<FollowTargetCamera*>(c)) &&
        c->IsLive()) {
      return true;
    }
  }
  return false;
}

// The vehicle kind's own camera, switched on again every frame while the orbit is idle.
void TheCam::AutomaticVehicleCamera(Object& vehicle) {
  const VehicleKind kind(vehicle);
  auto* carCamera = object().GetComponent<CarCameraRig>();
  const auto followPlayer = [&] {
    if (!carCamera) return;
    carCamera->target = TheP ? &TheP->object() : nullptr;
    carCamera->SetEnabled(true);
  };
  if (kind.arcade) followPlayer();
  if (kind.aeroplane) {
    Switch<FollowCameraRig>(object(), true);
    Switch<CarCameraRig>(object(), false);
    Switch<FollowTargetCamera>(object(), false);
  }
  if ((kind.carPhysics || kind.customCar) && !kind.buoyant) followPlayer();
  if (kind.motorbike) followPlayer();
  if (kind.helicopter) Switch<FollowTargetCamera>(object(), true);
  if (kind.buoyant && !kind.aeroplane) {
    followPlayer();
    Switch<FollowTargetCamera>(object(), false);
  }
}

void TheCam::OnLateFrame() {
  if (Target && !AutomaticCameraOn()) transform().SetPosition(Target->transform.Position());
  MainLook = MainLooker && MainLooker->HasHit;
  BackObstacle = BackCheck && BackCheck->HasHit;
  TheMuzzle = IsAiming ? MuzzleAim : Muzzle;
  MoveCamTowardAnchor();
  KeepCamClearOfWalls();
}

// Only the world and the ground stop the view (the probes' layers), and of those only what
// stands still: the player, vehicles, characters and loose props have bodies that move. The
// camera is drawn in along the line from the target until it is `kWallClearance` off every
// surface that line meets, measured square to the surface: along a slope or the ground
// seen at a glancing angle it then comes in closer, not down into it.
void TheCam::KeepCamClearOfWalls() {
  if (!Cam || !Target) return;
  const Vec3 from = Target->transform.Position();
  const Vec3 along = Cam->transform.Position() - from;
  const float length = along.Magnitude();
  if (length < 1e-4f) return;
  const Vec3 direction = along / length;
  // The steepest glance that still counts: a surface met at a shallower angle pulls the
  // camera in as if it met it at this one.
  constexpr float kShallowest = 0.1f;
  float reach = length;
  for (const RaycastHit& hit :
       PhysicsWorld::Of(world()).RaycastAll(from, direction, length + kWallClearance / kShallowest,
                                            kProbeLayerMask, QueryTriggers::Ignore)) {
    if (hit.rigidBody && !hit.rigidBody->isKinematic) continue;
    if (hit.object && hit.object->tag == "Player") continue;
    const float glance = std::max(std::abs(Dot(hit.normal, direction)), kShallowest);
    reach = std::min(reach, hit.distance - kWallClearance / glance);
  }
  if (reach < length) Cam->transform.SetPosition(from + direction * std::max(0.0f, reach));
}

void TheCam::Glide(const Object* anchor) {
  if (!anchor || !Cam) return;
  Transform& cam = Cam->transform;
  cam.SetPosition(
      MoveTowards(cam.Position(), anchor->transform.Position(), CamSpeed * world().DeltaTime()));
}

void TheCam::MoveCamTowardAnchor() {
  const Player* p = TheP.Get();
  if (IsAiming) return Glide(PistolPos.Get());
  if (SelectedWeapon() != 0) return Glide(WeaponIdle.Get());
  if (MainLook) {
    // Something blocks the view: close in on the player, unless the back is blocked too.
    if (!BackObstacle) Glide(Target.Get());
    return;
  }
  const Object* vehicle = p && p->InVehicle ? p->TheVehicle.Get() : nullptr;
  if (!vehicle) return Glide(OrigiPos.Get());
  if (const Trailer* trailer = HitchedTrailer(*vehicle))
    return Glide(At(trailerPos, trailer->trailerpos));
  const VehicleKind kind(*vehicle);
  // Each anchor that applies takes a step (aeroplanes share the boats' anchors).
  if (kind.Car()) Glide(CarPos.Get());
  if (kind.motorbike) Glide(BikePos.Get());
  if (kind.helicopter) Glide(At(ChopperPos, kind.whichCam));
  if (kind.buoyant) Glide(At(BoatPos, kind.whichCam));
  if (kind.aeroplane) Glide(At(BoatPos, kind.whichCam));
}

// The trailer the vehicle tows, while the HUD shows one hitched.
const Trailer* TheCam::HitchedTrailer(const Object& vehicle) const {
  if (!TheManager || !TheManager->TrailerOn) return nullptr;
  const auto* manager = vehicle.GetComponent<VehicleManagerOld>();
  return manager && manager->TheTrailer ? manager->TheTrailer->GetComponent<Trailer>() : nullptr;
}

int TheCam::SelectedWeapon() const {
  return TheP ? TheP->SelectedWeapon() : 0;
}

void TheCam::Reflect(Reflector& r) {
  r.Field("Target", Target);
  r.Field("MouseX", MouseX);
  r.Field("MouseY", MouseY);
  r.Field("RotateSpeed", RotateSpeed);
  r.Field("MaxX", MaxX);
  r.Field("MinX", MinX);
  r.Field("Xrot", Xrot);
  r.Field("BackCheck", BackCheck);
  r.Field("MainLooker", MainLooker);
  r.Field("BackObstacle", BackObstacle);
  r.Field("MainLook", MainLook);
  r.Field("CamSpeed", CamSpeed);
  r.Field("OrigiPos", OrigiPos);
  r.Field("Cam", Cam);
  r.Field("TheP", TheP);
  r.Field("IsAiming", IsAiming);
  r.Field("PistolPos", PistolPos);
  r.Field("MuzzleAim", MuzzleAim);
  r.Field("Muzzle", Muzzle);
  r.Field("TheMuzzle", TheMuzzle);
  r.Field("WeaponIdle", WeaponIdle);
  r.Field("CarPos", CarPos);
  r.Field("BikePos", BikePos);
  r.Field("VehicleTimestamp", VehicleTimestamp);
  r.Field("TheManager", TheManager);
  r.Field("MouseMultiplier", MouseMultiplier);
  r.Field("AimMultiplier", AimMultiplier);
}

}  // namespace roam
