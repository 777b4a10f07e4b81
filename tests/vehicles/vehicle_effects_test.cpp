/*
 * Checks two things that hang on a vehicle: damage effects that change as health falls, and a
 * loose door that leaves the hierarchy yet follows its hinge. One world wires both to the same car
 * and runs a frame before the checks. The tests then change the car's health or pose, step, and
 * read the result.
 */
#include <gtest/gtest.h>

#include "../core/game_fixture.h"
#include "platform/scene/world.h"
#include "vehicles/door_physics.h"
#include "vehicles/vehicle_health_effects.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {
namespace {

using namespace roam::platform;
using roam::testing::GameWorld;

// A vehicle with the three damage effects under it and a loose door hinged on its side.
struct EffectsWorld : GameWorld {
  EffectsWorld()
      : GameWorld([](World& w) {
          Object& car = w.CreateObject("Car");
          car.AddComponent<VehicleManagerOld>();
          Object& holder = w.CreateObject("Effects", &car);
          VehicleHealthEffects& effects = holder.AddComponent<VehicleHealthEffects>();
          // List order is severity order: Smoke is 0, Black 1 and Fire 2, as the `shown` values
          // below assume.
          for (const char* name : {"Smoke", "Black", "Fire"})
            effects.TheEffects.push_back(&w.CreateObject(name, &holder));
          Object& hinge = w.CreateObject("Hinge", &car);
          hinge.transform.SetLocalPosition({1, 0.5f, 0.6f});
          Object& door = w.CreateObject("Door", &car);
          door.transform.SetLocalPosition({1, 0.5f, 0.6f});
          DoorPhysics& loose = door.AddComponent<DoorPhysics>();
          loose.TheParent = &car;
          loose.DoorPos = &hinge;
        }) {
    Frames(1);
  }
  Object& Car() { return *world.Find("Car"); }
};

TEST(VehicleHealthEffectsTest, AtMostOneEffectShowsAndItWorsensAsHealthFalls) {
  EffectsWorld game;
  VehicleManagerOld& car = *game.Car().GetComponent<VehicleManagerOld>();
  const VehicleHealthEffects& effects =
      *game.world.Find("Effects")->GetComponent<VehicleHealthEffects>();
  struct Case {
    float health;
    int shown;  // -1: none
  };
  // A threshold belongs to the milder side: 800 shows nothing and 799 smoke, 500 smoke and 499
  // black, 200 black and 199 fire.
  for (const Case& c :
       {Case{1000, -1}, Case{850, -1}, Case{800, -1}, Case{799, 0}, Case{650, 0}, Case{500, 0},
        Case{499, 1}, Case{200, 1}, Case{199, 2}, Case{100, 2}, Case{-50, 2}}) {
    SCOPED_TRACE(c.health);
    car.Health = c.health;
    game.Frames(1);
    EXPECT_FLOAT_EQ(effects.HealthRatio, c.health / car.MaxHealth);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(effects.TheEffects[i]->ActiveSelf(), i == c.shown) << i;
  }
}

TEST(DoorPhysicsTest, TheLooseDoorFollowsItsHingeKeepsItsTurnAndGoesWithTheVehicle) {
  EffectsWorld game;
  Object& door = *game.world.Find("Door");
  // Created under the car, the door has no parent after the first frame, so it moves only by
  // following the hinge.
  EXPECT_EQ(door.transform.Parent(), nullptr);
  game.Car().transform.SetPositionAndRotation({10, 0, 5}, Quat::Euler({0, 90, 0}));
  game.Frames(1);
  const Vec3 hinge = game.world.Find("Hinge")->transform.Position();
  EXPECT_NEAR((door.transform.Position() - hinge).Magnitude(), 0, 1e-4f);
  EXPECT_NEAR(door.transform.EulerAngles().y, 0, 1e-3f);
  game.world.Remove(game.Car());
  game.Frames(2);
  // Being no child of the car, the door does not go with its hierarchy and has to be removed
  // separately.
  EXPECT_EQ(game.world.FindAny("Door"), nullptr);
}

}  // namespace
}  // namespace roam
