#include "characters/model.h"

#include <gtest/gtest.h>

#include "character_fixture.h"
#include "combat/gun_manager.h"
#include "combat/weapon_manager.h"
#include "platform/physics/capsule_collider.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

class ModelWorld : public CharacterWorld {
 protected:
  Animator& Anim() { return *model->Animator(); }
  WeaponManager& Weapons() { return *playerObject->GetComponent<WeaponManager>(); }
  GunManager& Gun(int slot) { return *model->Guns[slot]->GetComponent<GunManager>(); }
};

// Lying face down or exactly level the body gets up from the front; on its back, from
// the back.
TEST_F(ModelWorld, TheWayTheHipsFaceChoosesTheGetUp) {
  struct Case {
    float pitch;
    bool back;
  };
  for (const Case c : {Case{0, false}, Case{90, false}, Case{-90, true}, Case{-30, true}}) {
    SCOPED_TRACE(c.pitch);
    model->Hips->transform.SetRotation(Quat::Euler(c.pitch, 0, 0));
    world.Frame(kDt);
    EXPECT_EQ(Anim().GetBool("GetUpBack"), c.back);
    EXPECT_EQ(Anim().GetBool("GetUpFront"), !c.back);
  }
}

TEST_F(ModelWorld, RagdollModeSwitchesTheBoneCollidersOnAndTheAnimationOff) {
  Run(0.2f);
  auto* capsule = model->object().GetComponentInChildren<CapsuleCollider>(true);
  EXPECT_FALSE(capsule->Enabled());
  EXPECT_TRUE(Anim().Enabled());
  PressKey("G");
  EXPECT_TRUE(capsule->Enabled());
  EXPECT_FALSE(Anim().Enabled());
  for (auto* box : model->object().GetComponentsInChildren<BoxCollider>(true)) {
    EXPECT_TRUE(box->Enabled());
  }
  // While recovering the controller runs again with the get-up restarted.
  Run(0.04f);
  PressKey("G");
  EXPECT_TRUE(Anim().Enabled());
  EXPECT_FALSE(capsule->Enabled());
  EXPECT_TRUE(Anim().GetBool("WasRagdolled"));
  EXPECT_TRUE(Anim().GetCurrentAnimatorStateInfo(0).IsName("GetUpFront") ||
              Anim().GetCurrentAnimatorStateInfo(0).IsName("GetUpBack"));
}

TEST_F(ModelWorld, WalkingFeedsTheSpeedAndInputs) {
  world.input().SetAxisOverride("Vertical", 1);
  Run(1);
  EXPECT_NEAR(Anim().GetFloat("Speed"), player->BodySpeed * 0.125f, 1e-4f);
  EXPECT_GT(Anim().GetFloat("Speed"), 1);
  EXPECT_EQ(Anim().GetFloat("YInput"), 1);
  EXPECT_TRUE(Anim().GetBool("IsGrounded"));
  EXPECT_EQ(model->object().Layer(), CharacterModel::kOnFootLayer);
}

// Seated, the player's model moves to layer 18 and reports no walking input.
TEST_F(ModelWorld, InAVehicleTheModelIsOnLayer18WithoutInput) {
  Object& car = world.CreateObject("Car");
  car.transform.SetPosition(Vec3(20, 1, 0));
  player->TheVehicle = &car;
  world.input().SetAxisOverride("Horizontal", 1);
  Run(0.1f);
  EXPECT_TRUE(player->InVehicle);
  EXPECT_EQ(model->object().Layer(), CharacterModel::kInVehicleLayer);
  EXPECT_EQ(model->Hips->Layer(), CharacterModel::kInVehicleLayer);
  EXPECT_EQ(Anim().GetFloat("XInput"), 0);
  EXPECT_TRUE(Anim().GetBool("IsGrounded"));
}

TEST_F(ModelWorld, TheSelectedGunShowsAndItsLayerWeighsIn) {
  Run(0.1f);
  world.input().PressMouseButton(1);  // aiming
  struct Step {
    int slot;
    float layer1;
    float layer2;
  };
  // Straight from aiming with slot 1 to slot 2: layer 1 stays up as layer 2 comes in.
  for (const Step s : {Step{1, 1, 0}, Step{2, 1, 1}, Step{0, 0, 0}}) {
    SCOPED_TRACE(s.slot);
    Weapons().WhichWeapon = s.slot;
    Run(0.06f);
    EXPECT_EQ(model->whichweapon, s.slot);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(model->Guns[i]->ActiveSelf(), i == s.slot);
    EXPECT_EQ(Anim().GetLayerWeight(1), s.layer1);
    EXPECT_EQ(Anim().GetLayerWeight(2), s.layer2);
  }
  world.input().ReleaseMouseButton(1);
  // Slot 1 neither aiming nor firing lowers its arms; slot 2 aims while firing.
  Weapons().WhichWeapon = 1;
  Run(0.06f);
  EXPECT_EQ(Anim().GetLayerWeight(1), 0);
  EXPECT_FALSE(Anim().GetBool("Aim"));
  Weapons().WhichWeapon = 2;
  world.input().PressButton("Fire1");
  Run(0.06f);
  EXPECT_TRUE(Anim().GetBool("Aim"));
  EXPECT_EQ(Anim().GetLayerWeight(2), 1);
}

TEST_F(ModelWorld, TheReloadKeyEmptiesTheClipAndRefillsItFromASpare) {
  Weapons().WhichWeapon = 1;
  Run(0.1f);
  PressKey("R");
  Run(0.04f);
  EXPECT_EQ(Gun(1).Bullets, 0);
  EXPECT_TRUE(model->ShouldReload);
  Run(2.8f);
  EXPECT_EQ(Gun(1).Bullets, 0);
  Run(0.3f);
  EXPECT_EQ(Gun(1).Bullets, Gun(1).ClipSize);
  EXPECT_EQ(Gun(1).Mag, 2);
  EXPECT_FALSE(model->ShouldReload);
}

// With the gun's own check held off: a full clip keeps the request pending; bare hands
// cancel it.
TEST_F(ModelWorld, AReloadWithAFullClipStaysPendingAndUnarmedCancelsIt) {
  Weapons().WhichWeapon = 1;
  Run(0.1f);
  Gun(1).SetEnabled(false);
  model->ShouldReload = true;
  model->ReloadTimestamp = static_cast<float>(world.Time()) - 1;
  Run(0.2f);
  EXPECT_TRUE(model->ShouldReload);
  EXPECT_EQ(Gun(1).Mag, 3);
  Weapons().WhichWeapon = 0;
  Run(0.04f);
  EXPECT_FALSE(model->ShouldReload);
}

}  // namespace
}  // namespace roam::testing
