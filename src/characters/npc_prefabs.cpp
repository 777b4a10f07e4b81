#include "characters/npc_prefabs.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "characters/character_prefabs.h"
#include "characters/ik_control.h"
#include "characters/look.h"
#include "characters/model_npc.h"
#include "characters/npc.h"
#include "combat/shoot_me.h"
#include "platform/animation/animator.h"
#include "platform/controllers/vehicle_kits.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

namespace {

constexpr float kRootHeight = 1;    // the root's origin above the feet, m
constexpr float kEyeHeight = 0.7f;  // above the root's origin

// Ordinary clothes; the last is the companion's, never picked by anyone else.
const std::initializer_list<Color> kClothes = {
    Color(0.80f, 0.30f, 0.25f), Color(0.30f, 0.60f, 0.35f), Color(0.85f, 0.75f, 0.30f),
    Color(0.55f, 0.40f, 0.70f), Color(0.95f, 0.55f, 0.10f)};
const std::initializer_list<Color> kUniforms = {Color(0.10f, 0.15f, 0.40f),
                                                Color(0.15f, 0.15f, 0.20f)};
const std::initializer_list<Color> kRags = {Color(0.35f, 0.45f, 0.30f), Color(0.40f, 0.35f, 0.30f)};

Object& Marker(World& world, Object& parent, const char* name, Vec3 local) {
  Object& marker = world.CreateObject(name, &parent);
  marker.transform.SetLocalPosition(local);
  return marker;
}

// A coloured vest on the chest bone per body, each off.
std::vector<Ref<Object>> Bodies(World& world, Object& root, std::initializer_list<Color> colors) {
  std::vector<Ref<Object>> bodies;
  const auto* animator = root.GetComponentInChildren<Animator>(true);
  const Transform* chest = animator ? animator->GetBoneTransform(HumanBone::Chest) : nullptr;
  if (!chest) return bodies;
  for (const Color& color : colors) {
    Object& body = world.CreateObject("Skin" + std::to_string(bodies.size()), &chest->object());
    body.AddComponent<MeshFilter>().SetMesh(
        MakeBoxMesh(Vec3(0.38f, 0.34f, 0.26f), Vec3(0, 0.12f, 0)));
    body.AddComponent<MeshRenderer>().material.color = color;
    body.SetActive(false);
    bodies.push_back(&body);
  }
  return bodies;
}

// What every kind shares: the walking body, its agent, markers and sight.
NPC& BuildWalker(World& world, std::string name) {
  Object& root = BuildNPCCharacter(world);
  root.name = std::move(name);
  NPC& npc = *root.GetComponent<NPC>();

  Object& agentObject = Marker(world, root, "Agent", Vec3::Zero());
  auto& agent = agentObject.AddComponent<NavMeshAgent>();
  agent.baseOffset = kRootHeight;  // the agent's object at the root's height
  npc.NPCTarget = &Marker(world, root, "NPCTarget", Vec3::Zero());
  npc.OffMeshPos = &Marker(world, root, "OffMeshPos", Vec3::Zero());
  npc.NullTarget = &Marker(world, root, "NullTarget", Vec3(0, kEyeHeight, 10));

  // Where the character looks: ahead, or at what it shoots. The hands' IK turns the head
  // to the point the sight holds out while they grip a gun.
  Object& sight = Marker(world, root, "Sight", Vec3(0, kEyeHeight, 0));
  sight.AddComponent<Look>().Target = npc.NullTarget;
  Object& sightPoint = Marker(world, sight, "SightPoint", Vec3(0, 0, 5));
  for (IKControl* limb : root.GetComponentsInChildren<IKControl>(true)) {
    if (limb->IsLeftHand || limb->IsRightHand) limb->lookObj = &sightPoint;
  }
  return npc;
}

}  // namespace

Object& BuildPedestrian(World& world, std::string name) {
  NPC& npc = BuildWalker(world, std::move(name));
  npc.Skins = Bodies(world, npc.object(), kClothes);
  return npc.object();
}

Object& BuildOfficer(World& world, std::string name) {
  NPC& npc = BuildWalker(world, std::move(name));
  npc.object().tag = "CopNPC";
  npc.IsCop = true;
  npc.WhichWeaponAttack = 1;
  npc.CopSkins = Bodies(world, npc.object(), kUniforms);
  return npc.object();
}

Object& BuildZombie(World& world, std::string name) {
  NPC& npc = BuildWalker(world, std::move(name));
  npc.IsZombie = true;
  npc.Skins = Bodies(world, npc.object(), kRags);
  npc.object().AddComponent<ShootMe>();
  return npc.object();
}

Object& BuildCompanion(World& world, std::string name) {
  NPC& npc = BuildWalker(world, std::move(name));
  npc.IsCompanion = true;
  npc.Skins = Bodies(world, npc.object(), kClothes);
  npc.whichSkin = static_cast<int>(npc.Skins.size()) - 1;
  if (!npc.Skins.empty()) npc.Skins.back()->SetActive(true);
  return npc.object();
}

}  // namespace roam
