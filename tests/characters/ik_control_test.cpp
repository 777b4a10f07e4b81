#include "characters/ik_control.h"

#include <gtest/gtest.h>

#include "../vehicles/vehicle_fixture.h"
#include "characters/model_npc.h"
#include "characters/npc.h"
#include "combat/gun_parts.h"
#include "platform/animation/animator.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam {
namespace {

using namespace roam::platform;

class IkWorld : public testing::VehicleWorld {
 protected:
  void SetUp() override {
    Build([](World& w) { BuildArcadeCar(w, "Car", {0, 0.6f, 10}); });
    Run(1);
  }
  VehicleManagerOld& Seats() { return ManagerOf("Car"); }
  // The companion, seated as a passenger of the car.
  NPC& SeatedCompanion() {
    Object& o = BuildNPCCharacter(world());
    o.transform.SetPosition({-5, 1, 0});
    NPC& companion = *o.GetComponent<NPC>();
    companion.IsCompanion = true;
    player->TheCompanion = &companion;
    Frames(1);
    StandBeside("Car");
    Frames(2);
    Tap("Y");
    EXPECT_TRUE(player->TheVehicle);
    Frames(1);
    companion.AtDoor = true;
    Run(1.2f);
    EXPECT_TRUE(companion.InVehicle);
    return companion;
  }
  static Animator& Anim(const NPC& npc) {
    return *npc.TheModel->GetComponent<ModelNPC>()->Animator();
  }
  static void ExpectGoal(const Animator& anim, AvatarIKGoal goal, const Ref<Object>& point,
                         float tolerance = 1e-3f) {
    ASSERT_TRUE(point);
    EXPECT_EQ(anim.GetIKPositionWeight(goal), 1);
    EXPECT_EQ(anim.GetIKRotationWeight(goal), 1);
    EXPECT_LT(Distance(anim.GetIKPosition(goal), point->transform.Position()), tolerance);
  }
};

// Seated, all four limbs rest on the passenger points; fighting, the hands take the gun's
// grips; out of the car and not fighting, every goal lets go.
TEST_F(IkWorld, TheCompanionsLimbsFollowThePassengerPointsThenItsGunThenLetGo) {
  NPC& companion = SeatedCompanion();
  const Animator& anim = Anim(companion);
  ExpectGoal(anim, AvatarIKGoal::LeftHand, Seats().PLHand);
  ExpectGoal(anim, AvatarIKGoal::RightHand, Seats().PRHand);
  ExpectGoal(anim, AvatarIKGoal::LeftFoot, Seats().PLLeg);
  ExpectGoal(anim, AvatarIKGoal::RightFoot, Seats().PRLeg);

  Object& target = world().CreateObject("Target");
  companion.ShootTarget = &target;
  Frames(1);
  const auto* model = companion.TheModel->GetComponent<ModelNPC>();
  const auto* grips = model->Guns[companion.WhichWeaponAttack]->GetComponent<GunParts>();
  // The gun hangs in the right hand, so its grips move a little as the hand is posed.
  ExpectGoal(anim, AvatarIKGoal::LeftHand, grips->LeftHand, 0.2f);
  ExpectGoal(anim, AvatarIKGoal::RightHand, grips->RightHand, 0.2f);
  EXPECT_GT(
      Distance(anim.GetIKPosition(AvatarIKGoal::LeftHand), Seats().PLHand->transform.Position()),
      0.2f);
  ExpectGoal(anim, AvatarIKGoal::LeftFoot, Seats().PLLeg);

  companion.ShootTarget.Reset();
  Run(1);
  Tap("Y");  // the player leaves; the companion with it
  ASSERT_FALSE(companion.TheVehicle);
  Frames(1);
  for (const AvatarIKGoal goal : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand,
                                  AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot}) {
    EXPECT_EQ(anim.GetIKPositionWeight(goal), 0);
    EXPECT_EQ(anim.GetIKRotationWeight(goal), 0);
  }
}

// The player's limbs take the driver's points in a car and get no goals on foot.
TEST_F(IkWorld, ThePlayerDrivesWithItsLimbsOnTheDriverPoints) {
  const Animator& anim = *player->Model()->Animator();
  Frames(1);
  EXPECT_EQ(anim.GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);
  StandBeside("Car");
  Frames(2);
  Tap("Y");
  ASSERT_TRUE(player->TheVehicle);
  Run(0.2f);
  ExpectGoal(anim, AvatarIKGoal::LeftHand, Seats().LHand);
  ExpectGoal(anim, AvatarIKGoal::RightHand, Seats().RHand);
  ExpectGoal(anim, AvatarIKGoal::LeftFoot, Seats().LLeg);
  ExpectGoal(anim, AvatarIKGoal::RightFoot, Seats().RLeg);
  Run(1);
  Tap("Y");
  Run(0.2f);
  EXPECT_FALSE(player->InVehicle);
  EXPECT_EQ(anim.GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);  // the pass cleared it
}

}  // namespace
}  // namespace roam
