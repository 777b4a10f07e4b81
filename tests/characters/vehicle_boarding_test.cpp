/*
 * Steps a small world frame by frame to check who may get into a car, when they may get out, and
 * what each change leaves behind. A test puts the player or an NPC in place, lets frames pass so
 * that the change is noticed, makes the request, then reads both ends of the link: TheVehicle on
 * the character, and TheP or AIDriver on the car's manager. The car's layer follows its occupant:
 * 10 when left empty, 11 with the player, 13 with an AI driver.
 */
#include "characters/vehicle_boarding.h"

#include <gtest/gtest.h>

#include "../vehicles/vehicle_fixture.h"
#include "characters/npc.h"
#include "combat/weapon_manager.h"
#include "core/transition.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam {
namespace {

using namespace roam::platform;

// Takes the first trigger box on the vehicle as its entry volume and skips solid boxes. A vehicle
// without a trigger box gives false as well, so a false result alone does not tell a closed volume
// from an absent one.
bool EntryVolumeOn(const Object& vehicle) {
  for (const BoxCollider* box : vehicle.GetComponents<BoxCollider>()) {
    if (box->isTrigger) return box->Enabled();
  }
  return false;
}

class VehicleBoarding : public testing::VehicleWorld {
 protected:
  void SetUp() override {
    Build([](World& w) {
      BuildArcadeCar(w, "Car", {0, 0.6f, 10});
      BuildPhysicsCar(w, "Far", {60, 0.6f, 10});
    });
    // The entering test later expects the car to move at less than 0.05 m/s, so the cars get a
    // second to come to rest first.
    Run(1);
  }
  Object& Car() { return Find("Car"); }
  VehicleManagerOld& Seats() { return ManagerOf("Car"); }
  NPC& MakeNpc(Vec3 at) {
    Object& o = BuildNPCCharacter(world());
    o.transform.SetPosition(at);
    return *o.GetComponent<NPC>();
  }
  // Enters the car from beside it and lets a second pass.
  void EnterCar() {
    StandBeside("Car");
    Frames(2);
    Tap("Y");
    // A failed ASSERT here returns from EnterCar only; the calling test carries on with the player
    // still on foot.
    ASSERT_TRUE(player->TheVehicle);
  }
};

TEST_F(VehicleBoarding, TheRequestDoesNothingAwayFromAnyVehicle) {
  Tap("Y");
  Frames(1);
  EXPECT_FALSE(player->TheVehicle);
  EXPECT_FALSE(player->InVehicle);
}

TEST_F(VehicleBoarding, EnteringSeatsThePlayerOnLayer11BehindAClosedEntryVolume) {
  StandBeside("Car");
  // The entry volume needs frames to notice the player; TempVeh then names the car before any
  // request is made.
  Frames(2);
  EXPECT_EQ(player->TempVeh.Get(), &Car()) << "2.2 m to the left is inside the entry volume";
  Tap("Y");
  // The root is in the seat before the next physics step: its capsule is no longer solid.
  EXPECT_TRUE(player->object().GetComponent<CapsuleCollider>()->isTrigger);
  Frames(1);
  EXPECT_EQ(player->TheVehicle.Get(), &Car());
  EXPECT_TRUE(player->InVehicle);
  EXPECT_EQ(Seats().TheP.Get(), player);
  EXPECT_FALSE(EntryVolumeOn(Car()));
  EXPECT_EQ(Car().Layer(), 11);
  EXPECT_EQ(Car().FindChild("Body")->Layer(), 11) << "every part of it";
  EXPECT_LT(Distance(player->transform().Position(), Seats().Seat->transform.Position()), 1e-3f);
  const Transition& cover = *Manager().object().GetComponent<Transition>();
  EXPECT_EQ(cover.TransitionTime, 3) << "the screen transition covers getting in";
  EXPECT_GT(cover.ShowTime, 2.9f);

  // Getting in does not shove the car.
  Frames(3);
  EXPECT_LT(Car().GetComponent<RigidBody>()->Velocity().Magnitude(), 0.05f);
  // Carried by the seat: riding along for a while brings no speed out of the vehicle.
  Run(3);
  EXPECT_LT(player->object().GetComponent<RigidBody>()->Velocity().Magnitude(), 0.5f);
}

TEST_F(VehicleBoarding, AVehicleWithAnAiDriverCannotBeEntered) {
  NPC& driver = MakeNpc({30, 1, 0});
  // Assigning AIDriver is all this test does to mark the car as taken, and that must be enough to
  // refuse the player.
  Seats().AIDriver = &driver;
  StandBeside("Car");
  Frames(2);
  Tap("Y");
  Frames(1);
  EXPECT_FALSE(player->TheVehicle);
  EXPECT_FALSE(Seats().TheP);
}

TEST_F(VehicleBoarding, LeavingWaitsASecondThenPutsThePlayerAtTheLeftDoor) {
  WeaponManager& weapons = *player->object().GetComponent<WeaponManager>();
  weapons.WhichWeapon = 2;
  EnterCar();
  EXPECT_EQ(weapons.WhichWeapon, 0) << "the gun is put away for the ride";
  EXPECT_EQ(weapons.prevWeapon, 2);
  // The first request comes about 0.5 s after entering and is refused. A further 0.6 s brings the
  // total to about 1.1 s, past the one-second wait, so the second request succeeds.
  Run(0.5f);
  Tap("Y");
  EXPECT_TRUE(player->TheVehicle) << "half a second after getting in";

  Run(0.6f);
  // Read before the request, because the player must land within a millimetre of where the door
  // was when leaving.
  const Vec3 door = Seats().LeftDoor->transform.Position();
  Tap("Y");
  EXPECT_FALSE(player->TheVehicle);
  EXPECT_FALSE(player->TempVeh);
  EXPECT_FALSE(Seats().TheP);
  EXPECT_LT(Distance(player->transform().Position(), door), 1e-3f);
  EXPECT_EQ(Car().Layer(), 10);
  EXPECT_EQ(Car().FindChild("Body")->Layer(), 10);
  EXPECT_TRUE(EntryVolumeOn(Car()));
  EXPECT_EQ(Manager().object().GetComponent<Transition>()->TransitionTime, 1);
  EXPECT_EQ(weapons.WhichWeapon, 2) << "and comes out again";
  // TheVehicle is already empty right after the request, while InVehicle is checked only after one
  // more frame.
  Frames(1);
  EXPECT_FALSE(player->InVehicle);

  // Standing at the door, in the entry volume again: the next entry waits its second.
  Frames(2);
  Tap("Y");
  EXPECT_FALSE(player->TheVehicle);
  Run(1);
  Tap("Y");
  EXPECT_TRUE(player->TheVehicle);
}

TEST_F(VehicleBoarding, AHeldEnterButtonLeavesASecondAfterEnteringAndIsReleasedByLeaving) {
  StandBeside("Car");
  Frames(2);
  // The button goes down once and the test never lets it up. The same press therefore serves as
  // both requests: in at once, still seated after 0.9 s, out by about 1.1 s. Leaving must clear
  // EnterVehiclePressed, or the held button would go on asking.
  Manager().EnterDown();
  Frames(1);
  EXPECT_TRUE(player->TheVehicle);
  Run(0.9f);
  EXPECT_TRUE(player->TheVehicle);
  Run(0.2f);
  EXPECT_FALSE(player->TheVehicle);
  EXPECT_FALSE(Manager().EnterVehiclePressed);
}

TEST_F(VehicleBoarding, ARagdollThrowsTheDriverOut) {
  EnterCar();
  player->IsRagdoll = true;
  // Three frames are far less than the second a requested exit has to wait, so a ragdoll must
  // bypass that wait.
  Frames(3);
  EXPECT_FALSE(player->TheVehicle);
  EXPECT_FALSE(Seats().TheP);
  EXPECT_EQ(Car().Layer(), 10);
}

TEST_F(VehicleBoarding, TheCompanionRidesAsAPassengerAndLeavesWithThePlayer) {
  NPC& companion = MakeNpc({-5, 1, 0});
  companion.IsCompanion = true;
  player->TheCompanion = &companion;
  Frames(1);
  EnterCar();
  Frames(1);
  EXPECT_EQ(companion.PrevCar.Get(), &Car());
  EXPECT_TRUE(companion.ShouldReturnToVehicle) << "walks to the car";

  companion.AtDoor = true;  // at its door, as its walk there ends
  Run(1.2f);
  EXPECT_EQ(companion.TheVehicle.Get(), &Car());
  EXPECT_FALSE(Seats().AIDriver) << "a passenger, not the driver";
  EXPECT_EQ(Seats().TheP.Get(), player);
  EXPECT_FALSE(EntryVolumeOn(Car())) << "left as the player left it";
  EXPECT_EQ(Car().Layer(), 11) << "riding along keeps the player's layer";
  EXPECT_LT(Distance(companion.transform().Position(), Seats().PSeat->transform.Position()), 1e-3f);
  // A shooting passenger moves from PSeat to PShootSeat within a frame, while the car and its
  // driver stay as they were.
  companion.IsVehicleShoot = true;
  Frames(1);
  EXPECT_LT(Distance(companion.transform().Position(), Seats().PShootSeat->transform.Position()),
            1e-3f);

  Run(1);
  // The companion gets out on the right, the player on the left, so the two do not land on the
  // same spot.
  const Vec3 door = Seats().RightDoor->transform.Position();
  Tap("Y");
  EXPECT_FALSE(player->TheVehicle);
  EXPECT_FALSE(companion.TheVehicle) << "gets out in the frame it notices";
  EXPECT_LT(Distance(companion.transform().Position(), door), 1e-3f);
  EXPECT_FALSE(companion.PrevCar);
  EXPECT_FALSE(companion.ShouldReturnToVehicle);
}

// Spawned into its car, a driver makes the car its own and stays at the wheel: a hop out
// would put it on foot, far from the player, where it would be taken away.
TEST_F(VehicleBoarding, ASpawnedDriverBoardsAndStaysAtTheWheel) {
  NPC& driver = MakeNpc({4, 1, 4});
  Seats().AIDriver = &driver;  // as the traffic spawner seats it
  Frames(3);
  EXPECT_EQ(driver.TheVehicle.Get(), &Car());
  EXPECT_EQ(driver.PrevCar.Get(), &Car());
  EXPECT_FALSE(driver.ShouldReturnToVehicle);
  EXPECT_EQ(Seats().AIDriver.Get(), &driver);
  EXPECT_FALSE(EntryVolumeOn(Car()));
  // Twice the one-second wait, so an exit left pending by boarding would have happened by now.
  Run(2);
  EXPECT_EQ(driver.TheVehicle.Get(), &Car()) << "and stays at the wheel";
  EXPECT_LT(Distance(driver.transform().Position(), Seats().Seat->transform.Position()), 1e-3f);
  EXPECT_TRUE(Seats().IsAi);
  EXPECT_EQ(Car().Layer(), 13);
}

TEST_F(VehicleBoarding, ANpcToldToGetOutLeavesAfterItsSecond) {
  NPC& driver = MakeNpc({4, 1, 4});
  driver.PrevCar = &Car();
  driver.ShouldReturnToVehicle = true;
  driver.AtDoor = true;
  Run(0.5f);
  ASSERT_EQ(driver.TheVehicle.Get(), &Car());
  // Ordered out half a second into the test, the driver is still aboard 0.5 s later and out by 1.1
  // s after the order. Leaving also clears ExitVehicle, so the order is spent.
  driver.ExitVehicle = true;
  Run(0.5f);
  EXPECT_TRUE(driver.TheVehicle);
  Run(0.6f);
  EXPECT_FALSE(driver.TheVehicle);
  EXPECT_FALSE(driver.ExitVehicle);
  EXPECT_EQ(Car().Layer(), 10);
}

TEST_F(VehicleBoarding, ADriverWhoseParkedCarThePlayerTookStaysOnFoot) {
  NPC& owner = MakeNpc({4, 1, 20});
  // Only PrevCar ties the owner to the car; it is not AIDriver, so the player can still get in.
  owner.PrevCar = &Car();
  EnterCar();
  Frames(2);
  EXPECT_FALSE(owner.TheVehicle);
  EXPECT_TRUE(owner.ShouldReturnToVehicle);
  EXPECT_LT(Distance(owner.transform().Position(), Vec3(4, 1, 20)), 1.5f) << "not moved";
  // Even at the door for 1.5 s, longer than the one-second wait, the owner must not displace the
  // player.
  owner.AtDoor = true;
  Run(1.5f);
  EXPECT_FALSE(owner.TheVehicle) << "nobody is pulled out of a vehicle";
  EXPECT_EQ(Seats().TheP.Get(), player);
}

}  // namespace
}  // namespace roam
