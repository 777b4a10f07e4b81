#include "progression/auto_shop.h"

#include <gtest/gtest.h>

#include "../vehicles/vehicle_fixture.h"
#include "characters/player.h"
#include "core/game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/box_collider.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam {
namespace {

using namespace roam::platform;

// A shop whose drive-in volume is a child, as in the world.
Object& BuildShop(World& w, const char* name, Vec3 at) {
  Object& shop = w.CreateObject(name);
  shop.transform.SetPosition(at);
  shop.AddComponent<AutoShop>();
  Object& zone = w.CreateObject("Zone", &shop);
  zone.transform.SetLocalPosition(Vec3(0, 1, 0));
  BoxCollider& trigger = zone.AddComponent<BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = Vec3(8, 2, 8);
  return shop;
}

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
    const Vec3 from = v.transform.Position();
    v.transform.SetPosition(Vec3(0, from.y, 60));
    Frames(2);
    v.transform.SetPosition(from);
    Frames(2);
  }
  int Interstitials() {
    int shown = 0;
    for (const std::string& line : world().log().Lines())
      if (line.find("advert shown: interstitial") != std::string::npos) ++shown;
    return shown;
  }
};

TEST_F(RepairShopZone, HealsOnceEvery5SecondsWhilePaidRepairCoolsDown) {
  GameManager& m = Manager();
  VehicleManagerOld& car = ManagerOf("Car");
  car.TheP = player;
  player->TheVehicle = &Find("Car");
  world().store().SetInt("TotalMoney", 5000);
  m.FixCar();
  ASSERT_EQ(world().store().GetInt("TotalMoney"), 3000);
  Run(1.5f);  // the first advert has loaded

  car.Health = 100;
  m.FixCar();
  EXPECT_EQ(car.Health, 100) << "the paid repair is cooling down";
  DriveThrough("Car");
  EXPECT_EQ(car.Health, car.MaxHealth) << "the shop heals anyway";
  EXPECT_EQ(world().GetService<AudioSystem>().CountStarts("repair"), 2);
  EXPECT_GT(m.ShowFixTimestamp, static_cast<float>(world().Time()));
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_EQ(world().store().GetInt("TotalMoney"), 3000) << "free";

  car.Health = 100;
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
    w.CreateObject("Player").tag = "Player";
    BuildShop(w, "Shop", {30, 0, 40});
  });
  game.Frames(1);
  AutoShop& shop = *game.world.Find("Shop")->GetComponent<AutoShop>();
  EXPECT_EQ(shop.Dist, 0) << "no frame step of its own";
  shop.UpdateManually();
  EXPECT_FLOAT_EQ(shop.Dist, 50);
}

}  // namespace
}  // namespace roam
