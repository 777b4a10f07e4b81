// The paid services on the driving controls: repair and boost.
#include <gtest/gtest.h>

#include "../vehicles/vehicle_fixture.h"
#include "characters/player.h"
#include "core/game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/controllers/car_damage.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam {
namespace {

using namespace roam::platform;

// Puts the player in charge of a car without boarding it, then calls the paid services directly
// and checks money, sounds and timers. Money is read from and written to the saved store under the
// key the services charge.
class PaidServices : public testing::VehicleWorld {
 protected:
  void SetUp() override {
    Build([](World& w) { BuildPhysicsCar(w, "Car", {0, 0.6f, 10}); });
    Run(0.5f);
    // Both ends of the link are set by hand: the car's manager knows its player and the player
    // knows its vehicle. Repair depends on the player's side, as the on-foot test shows by
    // clearing it.
    ManagerOf("Car").TheP = player;
    player->TheVehicle = &Find("Car");
  }
  int Money() { return world().store().GetInt("TotalMoney"); }
  void SetMoney(int money) { world().store().SetInt("TotalMoney", money); }
  float Now() { return static_cast<float>(world().Time()); }
  int Starts(const char* clip) { return world().GetService<AudioSystem>().CountStarts(clip); }
};

TEST_F(PaidServices, BoostCostsExactly3000AndCoolsDown10SecondsAfterItEnds) {
  GameManager& m = Manager();
  // One short of the price, so the purchase must be refused and nothing taken.
  SetMoney(2999);
  m.BoostVehicle();
  Frames(1);
  EXPECT_FALSE(m.IsBoosting);
  EXPECT_EQ(Money(), 2999);

  SetMoney(3000);
  const float bought = Now();
  m.BoostVehicle();
  Frames(1);
  EXPECT_TRUE(m.IsBoosting);
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(Starts("nitro"), 1);

  // Presses during the boost and its cooldown are free and do nothing.
  SetMoney(9000);
  m.BoostVehicle();
  Run(2.5f);
  EXPECT_FALSE(m.IsBoosting);
  // Waits are measured from the purchase, so frames already run do not add to the error. With
  // about 2.5 s gone this runs some 9.3 s more, to 11.8 s; the next wait ends at 12.2 s, so the
  // two presses lie on either side of 12 s.
  Run(11.8f - (Now() - bought));
  m.BoostVehicle();
  EXPECT_EQ(Money(), 9000);
  Run(12.2f - (Now() - bought));
  m.BoostVehicle();
  EXPECT_EQ(Money(), 6000) << "ready 12 s after the purchase";
}

TEST_F(PaidServices, PaidRepairHealsMendsTheBodyAndCoolsDown30Seconds) {
  GameManager& m = Manager();
  VehicleManagerOld& car = ManagerOf("Car");
  CarDamage& body = *Find("Car").GetComponent<CarDamage>();
  car.Health = 100;
  // The body must really be dented first, or the later check that it is undamaged would prove
  // nothing.
  ASSERT_TRUE(body.ApplyImpact(Find("Car").transform.Position() + Vec3(0, 0.5f, 2), {0, 0, 20}));
  SetMoney(1999);
  m.FixCar();
  EXPECT_EQ(car.Health, 100) << "not enough money";

  SetMoney(5000);
  // The repair takes effect within the call, so no frame is run before the checks. It costs 2000:
  // 5000 becomes 3000, and the second repair leaves 1000.
  m.FixCar();
  EXPECT_EQ(car.Health, car.MaxHealth);
  EXPECT_FALSE(body.IsDamaged());
  EXPECT_EQ(Money(), 3000);
  EXPECT_EQ(Starts("repair"), 1);
  EXPECT_FLOAT_EQ(m.ShowFixTimestamp, Now() + 1) << "the repair flash";
  EXPECT_FLOAT_EQ(m.FixTimestamp, Now() + 30);

  car.Health = 100;
  // At 29 s the 30 s cooldown still holds; the further 1.5 s ends at 30.5 s, just past it.
  Run(29);
  m.FixCar();
  EXPECT_EQ(car.Health, 100) << "still cooling down";
  EXPECT_EQ(Money(), 3000);
  Run(1.5f);
  m.FixCar();
  EXPECT_EQ(car.Health, car.MaxHealth);
  EXPECT_EQ(Money(), 1000);
}

TEST_F(PaidServices, PaidRepairOnFootDoesNothing) {
  player->TheVehicle.Reset();
  SetMoney(5000);
  Manager().FixCar();
  EXPECT_EQ(Money(), 5000);
  // A timestamp still at 0 shows that the refused repair started no cooldown.
  EXPECT_EQ(Manager().FixTimestamp, 0);
}

}  // namespace
}  // namespace roam
