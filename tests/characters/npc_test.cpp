#include "characters/npc.h"

#include <gtest/gtest.h>

#include "character_fixture.h"
#include "characters/model_npc.h"
#include "combat/weapon_manager.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

class NPCWorld : public CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    npcObject = &BuildNPCCharacter(world);
    npcObject->transform.SetPosition(Vec3(6, 1, 0));
    npc = npcObject->GetComponent<NPC>();
    npc->speed = 0;  // it stands until its behaviour sends it somewhere
  }
  NPC* npc = nullptr;
  Object* npcObject = nullptr;
};

// Running (twice the pace) is the fighters' and is shown with the officer's behaviour.
TEST_F(NPCWorld, AlwaysWalksForwardAtItsSpeed) {
  npc->speed = 3;
  Run(1);
  const Vec3 v = npcObject->GetComponent<RigidBody>()->Velocity();
  EXPECT_EQ(npc->V, 1);
  EXPECT_NEAR(v.z * (1 + npcObject->GetComponent<RigidBody>()->drag * kDt), 3, 0.1f);
}

// A car of two colliders hits at 25 m/s: 125 health lost once, which kills from full.
TEST_F(NPCWorld, ImpactHurtsFiveTimesTheSpeedOncePerBody) {
  Run(0.3f);
  RigidBody& car = Slider(Vec3(6, 0.6f, 4), Vec3(0, 0, -25));
  Object& bumper = world.CreateObject("Bumper", &car.object());
  bumper.transform.SetLocalPosition(Vec3(0, 0.6f, 0));
  bumper.AddComponent<BoxCollider>().size = Vec3(1, 0.5f, 1);
  ASSERT_GT(RunUntil(1, [&] { return npc->IsRagdoll; }), 0);
  EXPECT_NEAR(npc->Health, 100 - 125, 0.5f);
}

TEST_F(NPCWorld, TheRagdollKeyTogglesEveryCharacterAtOnce) {
  Run(0.3f);
  PressKey("G");
  EXPECT_TRUE(player->IsRagdoll);
  EXPECT_TRUE(npc->IsRagdoll);
  Run(0.1f);
  // The NPC's root hovers 1.5 m over the ground under its hips, the player's 5 m.
  EXPECT_NEAR(npcObject->transform.Position().y, 1.5f, 0.1f);
  EXPECT_NEAR(playerObject->transform.Position().y, 5, 0.1f);
  PressKey("G");
  EXPECT_FALSE(player->IsRagdoll);
  EXPECT_FALSE(npc->IsRagdoll);
}

// Hips lost below the world bring the NPC back up at height 5 and end its ragdoll.
TEST_F(NPCWorld, HipsFallenOutOfTheWorldBringItBack) {
  Run(0.3f);
  auto* model = npcObject->GetComponentInChildren<ModelNPC>();
  PressKey("G");
  Run(0.1f);
  model->Hips->transform.SetPosition(Vec3(6, -20, 0));
  world.Frame(kDt);
  EXPECT_FALSE(npc->IsRagdoll);
  EXPECT_TRUE(model->Hips->GetComponent<RigidBody>()->isKinematic);
}

TEST_F(NPCWorld, ItsModelGoesWhenTheNPCIsGone) {
  Run(0.1f);
  auto* model = npcObject->GetComponentInChildren<ModelNPC>();
  PressKey("G");
  Run(0.1f);
  ASSERT_EQ(model->object().transform.Parent(), nullptr);
  Object& detached = model->object();
  const auto alive = detached.AliveToken();
  world.Remove(*npcObject);
  Run(0.1f);
  EXPECT_TRUE(alive.expired());
}

}  // namespace
}  // namespace roam::testing

namespace roam::testing {
namespace {

using namespace roam::platform;

// An NPC's model reports its own walking input even when seated, and leaves the armed
// layers as the controller has them.
TEST_F(NPCWorld, ItsModelReportsItsInputSeatedAndNeverWeighsTheArmedLayers) {
  auto* model = npcObject->GetComponentInChildren<ModelNPC>();
  // Fighting with its rifle, it shoots on from the seat.
  npc->WhichWeaponAttack = 2;
  npc->ShootTarget = &world.CreateObject("Target");
  Run(0.1f);
  npc->TheVehicle = &world.CreateObject("Car");
  world.Frame(kDt);
  EXPECT_TRUE(npc->InVehicle);
  EXPECT_EQ(model->object().Layer(), CharacterModel::kInVehicleLayer);
  EXPECT_EQ(model->Animator()->GetFloat("YInput"), 1);
  EXPECT_TRUE(model->Animator()->GetBool("Aim"));
  EXPECT_TRUE(model->Guns[2]->ActiveSelf());
  EXPECT_EQ(model->Animator()->GetLayerWeight(2), 0);
}

}  // namespace
}  // namespace roam::testing
