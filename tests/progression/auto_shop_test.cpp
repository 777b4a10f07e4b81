/*
 * These tests run shops, vehicles and the player in a small simulated world and read the outcome
 * from component state, the key store, the log and the audio service. One group drives vehicles
 * through a shop's volume to check the free healing and its own cooldown beside the paid repair.
 * Another has a manager hand the player's vehicle and its trailer a shop's safe point, which the
 * tow needs before it will move anything. Fixtures build the world in `SetUp`; a test then changes
 * state and steps time with `Run` (seconds) or `Frames` before it looks.
 */
#include "progression/auto_shop.h"

#include <gtest/gtest.h>

#include "../vehicles/vehicle_fixture.h"
#include "characters/player.h"
#include "core/game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/safe_positions.h"
#include "vehicles/trailer.h"
#include "vehicles/trailer_prefabs.h"
#include "vehicles/vehicle_prefabs.h"
#include "world/optimisation.h"

namespace roam {
namespace {

using namespace roam::platform;

// A shop whose drive-in volume is a child, as in the world, with its safe point 10 m east
// and its pick-up point 10 m south, turned to face east.
Object& BuildShop(World& w, const char* name, Vec3 at) {
  Object& shop = w.CreateObject(name);
  // The children below are placed in the shop's own space, so `at` carries them all along: a shop
  // at (0, 0, 100) gets its safe point at (10, 1, 100) and its pick-up point at (0, 0.6, 90).
  // Their names take the shop's name as prefix, which lets two shops in one world be told apart by
  // `Find`.
  shop.transform.SetPosition(at);
  AutoShop& autoShop = shop.AddComponent<AutoShop>();
  Object& safe = w.CreateObject(std::string(name) + "Safe", &shop);
  safe.transform.SetLocalPosition(Vec3(10, 1, 0));
  autoShop.SafePoint = &safe;
  Object& pickUp = w.CreateObject(std::string(name) + "PickUp", &shop);
  pickUp.transform.SetLocalPosition(Vec3(0, 0.6f, -10));
  pickUp.transform.SetLocalEulerAngles(Vec3(0, 90, 0));
  autoShop.PickUpPos = &pickUp;
  Object& zone = w.CreateObject("Zone", &shop);
  zone.transform.SetLocalPosition(Vec3(0, 1, 0));
  BoxCollider& trigger = zone.AddComponent<BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = Vec3(8, 2, 8);
  return shop;
}

// The vehicles wait 50 m south of the shop, far outside its volume, so any healing in these tests
// comes from a deliberate `DriveThrough`.
class RepairShopZone : public testing::VehicleWorld {
 protected:
  void SetUp() override {
    Build([](World& w) {
      BuildPhysicsCar(w, "Car", {0, 0.6f, 10});
      BuildArcadeCar(w, "Parked", {20, 0.6f, 10});
      BuildShop(w, "Shop", {0, 0, 60});
    });
    Run(0.5f);
  }
  // Into the shop's volume and back out, as a drive through it.
  void DriveThrough(const char* vehicle) {
    Object& v = Find(vehicle);
    // The vehicle keeps its own height and goes back to where it stood. The frames on both sides
    // of the move let the simulation notice the entry and the exit, so a second call counts as a
    // new entry.
    const Vec3 from = v.transform.Position();
    v.transform.SetPosition(Vec3(0, from.y, 60));
    Frames(2);
    v.transform.SetPosition(from);
    Frames(2);
  }
  int Interstitials() {
    int shown = 0;
    // Reads the whole log, so the result is a running total and not the number since the last
    // call.
    for (const std::string& line : world().log().Lines())
      if (line.find("advert shown: interstitial") != std::string::npos) ++shown;
    return shown;
  }
};

TEST_F(RepairShopZone, HealsOnceEvery5SecondsWhilePaidRepairCoolsDown) {
  GameManager& m = Manager();
  VehicleManagerOld& car = ManagerOf("Car");
  // Driver and vehicle are linked by hand in both directions, in place of boarding the car.
  car.TheP = player;
  player->TheVehicle = &Find("Car");
  world().store().SetInt("TotalMoney", 5000);
  m.FixCar();
  // The repair costs 2000. The rest of the test needs it to have gone through, because it starts
  // the cooldown that refuses the next `FixCar`.
  ASSERT_EQ(world().store().GetInt("TotalMoney"), 3000);
  Run(1.5f);  // the first advert has loaded

  car.Health = 100;
  m.FixCar();
  EXPECT_EQ(car.Health, 100) << "the paid repair is cooling down";
  DriveThrough("Car");
  EXPECT_EQ(car.Health, car.MaxHealth) << "the shop heals anyway";
  // A total for the whole test: it takes in the paid repair above as well as the shop's healing.
  EXPECT_EQ(world().GetService<AudioSystem>().CountStarts("repair"), 2);
  EXPECT_GT(m.ShowFixTimestamp, static_cast<float>(world().Time()));
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_EQ(world().store().GetInt("TotalMoney"), 3000) << "free";

  car.Health = 100;
  // The refused visit at 3 s must not restart the 5 s wait. The next one comes about 5.5 s after
  // the healing but only 2.5 s after the refusal, so it would fail if it did.
  Run(3);
  DriveThrough("Car");
  EXPECT_EQ(car.Health, 100) << "3 s after the last healing";
  Run(2.5f);
  DriveThrough("Car");
  EXPECT_EQ(car.Health, car.MaxHealth);
}

TEST_F(RepairShopZone, AVehicleNobodyDrivesIsHealedToo) {
  VehicleManagerOld& parked = ManagerOf("Parked");
  parked.Health = 10;
  DriveThrough("Parked");
  EXPECT_EQ(parked.Health, parked.MaxHealth);
}

TEST(AutoShopTest, UpdateManuallyMeasuresTheDistanceToThePlayer) {
  testing::GameWorld game([](World& w) {
    // A bare tagged object at the origin is enough here. The shop lies 30 m east and 40 m north of
    // it, which makes the distance 50.
    w.CreateObject("Player").tag = "Player";
    BuildShop(w, "Shop", {30, 0, 40});
  });
  game.Frames(1);
  AutoShop& shop = *game.world.Find("Shop")->GetComponent<AutoShop>();
  EXPECT_EQ(shop.Dist, 0) << "no frame step of its own";
  shop.UpdateManually();
  EXPECT_FLOAT_EQ(shop.Dist, 50);
}

// Two shops, "ShopA" north and "ShopB" south of the player's car "Car", which tows "Trailer";
// the world manager refreshes them once a second.
class RecoveryPoint : public testing::VehicleWorld {
 protected:
  void SetUp() override {
    Build([](World& w) {
      BuildPhysicsCar(w, "Car", {0, 0.6f, 0});
      BuildTrailer(w, "Trailer", {30, 1, 0});
      Optimisation& manager = w.FindWithTag("GameController")->AddComponent<Optimisation>();
      // Elements of a braced list are evaluated left to right, so ShopA is both built and listed
      // first.
      manager.Autos = {&BuildShop(w, "ShopA", {0, 0, 100}), &BuildShop(w, "ShopB", {0, 0, -150})};
    });
    Run(0.5f);
    ManagerOf("Car").TheP = player;
    player->InVehicle = true;
    player->TheVehicle = &Find("Car");
  }
  SafePositions& SafeOf(const char* name) { return *Find(name).GetComponent<SafePositions>(); }
  Object* HeldPoint(const char* vehicle) { return SafeOf(vehicle).SafePoint.Get(); }
  // Puts the car, its driver and its trailer (as they are hitched) `z` metres north along
  // the x = 0 line, at rest.
  void MoveTo(float z) {
    Object& car = Find("Car");
    // One shift, taken from the car, is applied to all three, so the gaps between car, driver and
    // trailer stay as they were and a hitched trailer isn't pulled by the jump.
    const Vec3 shift = Vec3(0, 0.6f, z) - car.transform.Position();
    for (Object* moved : {&car, &Find("Trailer"), &player->object()}) {
      moved->transform.SetPosition(moved->transform.Position() + shift);
      if (auto* body = moved->GetComponent<RigidBody>()) body->SetVelocity({});
    }
  }
  void Hitch() {
    Find("Trailer").transform.SetPosition(ManagerOf("Car").GrapplePullPoint->transform.Position() +
                                          Vec3(0, 0, -1));
    Frames(1);
    Find("Trailer").GetComponent<Trailer>()->EngageTrailer();
    ASSERT_EQ(ManagerOf("Car").TheTrailer.Get(), &Find("Trailer"));
  }
  static constexpr float kRefresh = 1.05f;  // s: to past the manager's next refresh
};

TEST_F(RecoveryPoint, ThePlayersVehicleAndItsTrailerTakeTheNearestShopsPointAtTheNextRefresh) {
  Run(kRefresh);
  EXPECT_EQ(HeldPoint("Car"), &Find("ShopASafe")) << "none held: the first shop's point";
  Hitch();
  MoveTo(-120);
  Run(kRefresh);
  EXPECT_EQ(HeldPoint("Car"), &Find("ShopBSafe"));
  EXPECT_EQ(HeldPoint("Trailer"), &Find("ShopBSafe"));
  // Short of halfway the held point stays; past halfway the other shop's is taken.
  MoveTo(-30);
  // Halfway between the shops is z = -25. At -30 the car is 130 m from ShopA and 120 m from ShopB;
  // at -10 it is 110 m and 140 m.
  Run(kRefresh);
  EXPECT_EQ(HeldPoint("Car"), &Find("ShopBSafe"));
  MoveTo(-10);
  Run(kRefresh);
  EXPECT_EQ(HeldPoint("Car"), &Find("ShopASafe"));
  EXPECT_EQ(HeldPoint("Trailer"), &Find("ShopASafe"));
}

TEST_F(RecoveryPoint, TheTowLeavesTheTrailerAndBringsTheCarToThePickUpPointAtRest) {
  Run(kRefresh);
  Hitch();
  Object& car = Find("Car");
  Object& trailer = Find("Trailer");
  const Vec3 trailerAt = trailer.transform.Position();
  RigidBody& body = *car.GetComponent<RigidBody>();
  // At 15 m/s the car would cover 7.5 m in the half second run below, so ending within 0.3 m of
  // the pick-up point shows that the tow cleared its speed.
  body.SetVelocity({0, 0, 15});
  body.SetAngularVelocity({0, 2, 0});
  Manager().RepairPickup();
  // The hitch is recorded on both the car and the trailer, and the tow has to clear both ends.
  EXPECT_FALSE(ManagerOf("Car").TheTrailer);
  EXPECT_FALSE(trailer.GetComponent<Trailer>()->TargetVehicle);
  const Vec3 pickUp = Find("ShopAPickUp").transform.Position();
  EXPECT_NEAR((car.transform.Position() - pickUp).Magnitude(), 0, 1e-3f);
  EXPECT_NEAR(car.transform.EulerAngles().y, 90, 0.01f);
  EXPECT_FALSE(body.isKinematic);
  Run(0.5f);
  EXPECT_LT(body.Velocity().Magnitude(), 0.5f) << "the car keeps no speed from before the tow";
  EXPECT_LT(body.AngularVelocity().Magnitude(), 0.1f);
  EXPECT_LT((car.transform.Position() - pickUp).Magnitude(), 0.3f);
  EXPECT_LT((trailer.transform.Position() - trailerAt).Magnitude(), 0.3f) << "the trailer stays";
}

TEST_F(RecoveryPoint, TheTowDoesNothingBeforeAShopHasBeenAssigned) {
  const Vec3 at = Find("Car").transform.Position();
  // Only the half second of `SetUp` has passed, too short for the manager's first refresh. No
  // frame runs after the tow call either, so the positions can be compared exactly.
  ASSERT_FALSE(HeldPoint("Car"));
  Manager().RepairPickup();
  EXPECT_EQ(Find("Car").transform.Position(), at);
}

}  // namespace
}  // namespace roam
