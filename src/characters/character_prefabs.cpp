#include "characters/character_prefabs.h"

#include <memory>
#include <string>
#include <type_traits>

#include "characters/biker_anim.h"
#include "characters/biker_animator_controller.h"
#include "characters/character_animator_controller.h"
#include "characters/follow_target_camera.h"
#include "characters/humanoid_body.h"
#include "characters/ik_control.h"
#include "characters/model.h"
#include "characters/model_npc.h"
#include "characters/npc.h"
#include "characters/player.h"
#include "characters/ray_cast.h"
#include "characters/raycast_major.h"
#include "characters/the_cam.h"
#include "combat/combat_prefabs.h"
#include "combat/weapon_manager.h"
#include "platform/animation/animator.h"
#include "platform/controllers/car_camera_rig.h"
#include "platform/controllers/follow_camera_rig.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "vehicles/floater.h"
#include "world/depth_texture.h"

namespace roam {

using namespace roam::platform;

namespace {

constexpr float kRootHeight = 1;  // the root's origin above the feet, m

Object& Child(World& world, Object& parent, std::string name, Vec3 local,
              Vec3 euler = Vec3::Zero()) {
  Object& child = world.CreateObject(std::move(name), &parent);
  child.transform.SetLocalPosition(local);
  child.transform.SetLocalEulerAngles(euler);
  return child;
}

// The walking root both kinds of character share, with its ground sensor and model.
template <class Controller, class ModelComponent>
Object& BuildCharacter(World& world, std::string name, std::string tag, std::string modelName) {
  Object& root = world.CreateObject(std::move(name));
  root.tag = std::move(tag);
  auto& capsule = root.AddComponent<CapsuleCollider>();
  capsule.radius = 0.35f;
  capsule.height = 2 * kRootHeight;
  // The root slides on its velocity changes; the ground's drag stops it, not friction.
  capsule.material = PhysicsMaterial{"Character", 0, 0};
  auto& body = root.AddComponent<RigidBody>();
  body.mass = 1;
  body.constraints = RigidBodyConstraints::FreezeRotation;
  auto& character = root.AddComponent<Controller>();
  root.AddComponent<WeaponManager>();
  // Swimming: the sea holds the root a little under its surface, the head above it. On
  // the ground at sea level the lift point stands above floatHeight, so nothing lifts.
  auto& swim = root.AddComponent<Floater>();
  swim.IsCharacter = true;
  swim.waterLevel = 0;
  swim.floatHeight = 1;
  swim.buoyancyCentreOffset = Vec3(0, 0.4f, 0);
  swim.bounceDamp = 0.5f;
  // A light root: the jump's one step of force gives it a hop of about a metre.
  character.JumpForce = 400;

  Object& sensor = Child(world, root, "GroundCheck", Vec3::Zero());
  auto& ground = sensor.AddComponent<RaycastMajor>();
  ground.Dist = 1;
  // Pointing down from 0.8 m above the feet: the upright ray (1 m) reaches 0.2 m below
  // them.
  for (const float z : {0.0f, 0.2f, -0.2f}) {
    ground.CheckPos.push_back(
        &Child(world, sensor, "GroundRay", Vec3(0, -0.2f, z), Vec3(90, 0, 0)));
  }
  character.GroundCheck = &ground;

  Object& holder = Child(world, root, "ModelHolder", Vec3(0, -kRootHeight, 0));
  character.ModelHolder = &holder;
  const HumanoidBody humanoid = BuildHumanoidBody(world, holder, std::move(modelName));
  humanoid.animator->SetController(BuildCharacterController());
  auto& model = humanoid.model->AddComponent<ModelComponent>();
  model.Hips = humanoid.hips;
  model.Head = humanoid.head;
  model.LookTarget = &Child(world, root, "LookTarget", Vec3(0, 0.7f, 10));
  // Slot 0 is the bare hand; the guns sit in the right hand, hidden until chosen.
  for (const char* slot : {"Unarmed", "Pistol", "Rifle"}) {
    Object& gun = Child(world, *humanoid.rightHand, slot, Vec3(0.08f, 0, 0.05f));
    if (!model.Guns.empty()) EquipGun(world, gun, static_cast<int>(model.Guns.size()));
    gun.SetActive(model.Guns.empty());
    model.Guns.push_back(&gun);
  }
  if constexpr (std::is_same_v<ModelComponent, ModelNPC>) model.Spine = humanoid.spine;
  // One limb each: hands and feet onto a vehicle's points, or onto the gun's grips.
  for (bool IKControl::*limb : {&IKControl::IsLeftHand, &IKControl::IsRightHand,
                                &IKControl::IsRightLeg, &IKControl::IsLeftLeg}) {
    humanoid.model->AddComponent<IKControl>().*limb = true;
  }
  return root;
}

}  // namespace

Object& BuildPlayerCharacter(World& world) {
  Object& root = BuildCharacter<Player, Model>(world, "Player", "Player", "PlayerModel");
  auto& player = *root.GetComponent<Player>();
  Object& onFoot = Child(world, root, "PlayerAnim", Vec3::Zero());
  const auto* modelAnimator = player.ModelHolder->GetComponentInChildren<Animator>();
  onFoot.AddComponent<Animator>().SetController(modelAnimator->Controller());
  onFoot.SetActive(false);  // it only holds the controller
  player.PlayerAnim = &onFoot;
  // The rider's controller, and the rider component the model switches on on a motorbike.
  Object& riding = Child(world, root, "BikeAnim", Vec3::Zero());
  riding.AddComponent<Animator>().SetController(BuildBikerController());
  riding.SetActive(false);
  player.BikeAnim = &riding;
  modelAnimator->object().AddComponent<BikerAnim>().SetEnabled(false);
  player.HandTarget = &Child(world, root, "HandTarget", Vec3(1.2f, -kRootHeight, -1.5f));

  // The camera's view probes ride on the player, looking back where the camera is: the
  // first finds a wall between the player and the camera, the second one right behind.
  auto& looker =
      Child(world, root, "MainLooker", Vec3(0, 0.7f, 0), Vec3(0, 180, 0)).AddComponent<RayCast>();
  looker.Dist = 3.5f;
  auto& back = Child(world, root, "BackCheck", Vec3(0, 0.7f, -0.3f), Vec3(0, 180, 0))
                   .AddComponent<RayCast>();
  back.Dist = 1.2f;
  return root;
}

Object& BuildNPCCharacter(World& world) {
  return BuildCharacter<NPC, ModelNPC>(world, "NPC", "NPC", "NPCModel");
}

Object& BuildCameraRig(World& world) {
  Object& rig = world.CreateObject("CameraRig");
  rig.tag = "MainCamera";
  // Switched on by the camera for the vehicle kinds; while one of them is on it alone
  // moves the rig, keeping it on the vehicle and turning it: the distance comes from the
  // vehicle kind's anchor that `Cam` glides to. They come before the camera itself, whose
  // late step then sees the rig where they put it this frame.
  auto& carCamera = rig.AddComponent<CarCameraRig>();
  carCamera.distance = 0;
  carCamera.height = 0;
  carCamera.faceHeading = true;
  carCamera.pitch = 8;  // looking a little down on the vehicle
  carCamera.SetEnabled(false);
  auto& followRig = rig.AddComponent<FollowCameraRig>();
  followRig.offset = Vec3::Zero();
  followRig.SetEnabled(false);
  rig.AddComponent<FollowTargetCamera>().SetEnabled(false);
  auto& cam = rig.AddComponent<TheCam>();

  const Vec3 shoulder(0.5f, 0.8f, -4);
  Object& camera = Child(world, rig, "Cam", shoulder);
  camera.tag = "MainCamera";
  camera.AddComponent<Camera>().farClipPlane = 5000;
  camera.AddComponent<DepthTexture>();  // the sea's shoreline foam reads it
  cam.Cam = &camera;
  cam.OrigiPos = &Child(world, rig, "OrigiPos", shoulder);
  cam.PistolPos = &Child(world, rig, "PistolPos", Vec3(0.7f, 0.6f, -1.8f));
  cam.WeaponIdle = &Child(world, rig, "WeaponIdle", Vec3(0.6f, 0.9f, -3));
  cam.CarPos = &Child(world, rig, "CarPos", Vec3(0, 1.8f, -8.5f));
  cam.BikePos = &Child(world, rig, "BikePos", Vec3(0, 1.5f, -6.5f));
  // One table for the vehicle kinds that pick their anchor by `WhichCam` (0 where a
  // vehicle names none, 1 the aeroplanes and the seaplane, 2 the helicopter, 3 the motor
  // boat): a helicopter reads it as `ChopperPos`, a boat or an aeroplane as `BoatPos`.
  struct Spot {
    const char* name;
    Vec3 at;
  };
  for (const Spot spot : {Spot{"VehiclePos", Vec3(0, 3.5f, -13)}, Spot{"PlanePos", Vec3(0, 4, -17)},
                          Spot{"ChopperPos", Vec3(0, 4, -14)}, Spot{"BoatPos", Vec3(0, 3, -11)}}) {
    Object& anchor = Child(world, rig, spot.name, spot.at);
    cam.ChopperPos.push_back(&anchor);
    cam.BoatPos.push_back(&anchor);
  }
  cam.trailerPos.push_back(&Child(world, rig, "TrailerPos", Vec3(0, 5, -20)));
  cam.Muzzle = &Child(world, rig, "Muzzle", Vec3(0.3f, 0.5f, 1));
  cam.MuzzleAim = &Child(world, camera, "MuzzleAim", Vec3(0, 0, 3));
  cam.TheMuzzle = cam.Muzzle;
  return rig;
}

void ConnectCamera(Object& rig, Object& player) {
  auto* cam = rig.GetComponent<TheCam>();
  auto* p = player.GetComponent<Player>();
  if (!cam || !p) return;
  cam->TheP = p;
  cam->Target = &player;
  p->TheCam = &rig;
  if (Object* looker = player.FindChild("MainLooker"))
    cam->MainLooker = looker->GetComponent<RayCast>();
  if (Object* back = player.FindChild("BackCheck")) cam->BackCheck = back->GetComponent<RayCast>();
  if (auto* follow = rig.GetComponent<FollowCameraRig>()) follow->target = &player;
  if (auto* chase = rig.GetComponent<FollowTargetCamera>()) chase->Target = &player;
  rig.transform.SetPosition(player.transform.Position());
}

PlayerWithCamera BuildPlayerWithCamera(World& world) {
  Object& rig = BuildCameraRig(world);
  Object& player = BuildPlayerCharacter(world);
  ConnectCamera(rig, player);
  return {&player, &rig};
}

}  // namespace roam
