/*
 * Tests how a vehicle's manager turns its state into orders for whichever controller the vehicle
 * carries: arcade car, physics car, helicopter or aeroplane. The tests skip boarding and set the
 * manager's fields directly, with TheP for the player at the wheel and AIDriver for an NPC, then
 * step frames and read the controller's inputs. Collision damage is mostly fed in through the
 * collision callback, so a test decides which physics step a hit belongs to. The AI tests place
 * the car, its waypoints and obstacles by hand and watch throttle, steering and drag.
 */
#include "vehicles/vehicle_manager_old.h"

#include <gtest/gtest.h>

#include <vector>

#include "characters/npc.h"
#include "characters/ray_cast.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/controllers/arcade_vehicle_controller.h"
#include "platform/controllers/car_audio.h"
#include "platform/controllers/car_physics_controller.h"
#include "platform/controllers/car_user_control.h"
#include "platform/controllers/helicopter_controller.h"
#include "platform/controllers/on_screen_sticks.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/slider.h"
#include "progression/coin.h"
#include "vehicle_fixture.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam {
namespace {

using namespace roam::platform;

// This fixture has no SetUp, so a test that uses it directly must call Build before any helper;
// the derived fixtures do so in their own SetUp.
class VehicleManagerTest : public testing::VehicleWorld {
 protected:
  NPC& MakeNpc(Vec3 at) {
    Object& o = BuildNPCCharacter(world());
    o.transform.SetPosition(at);
    return *o.GetComponent<NPC>();
  }
  // An NPC already at the wheel of its own car, as after its hop out and back in.
  NPC& SeatAiDriver(const char* vehicle) {
    // The links have to be set on both sides, on the driver and on the vehicle's manager. Clearing
    // TheVehicle and AIDriver again is how the chase test ends AI driving.
    NPC& driver = MakeNpc(Find(vehicle).transform.Position() + Vec3(-3, 0.5f, 0));
    driver.PrevCar = &Find(vehicle);
    driver.AICar = &Find(vehicle);
    driver.TheVehicle = &Find(vehicle);
    ManagerOf(vehicle).AIDriver = &driver;
    return driver;
  }
  Object& Marker(const char* name, Vec3 at) {
    Object& o = world().CreateObject(name);
    o.transform.SetPosition(at);
    return o;
  }
};

// ---- Collision damage ----

class CollisionDamage : public VehicleManagerTest {
 protected:
  void SetUp() override {
    Build([](World& w) {
      BuildArcadeCar(w, "Car", {0, 0.6f, 20});
      Object& wall = w.CreateObject("Wall");
      wall.transform.SetPosition({0, 1, 60});
      wall.AddComponent<BoxCollider>().size = Vec3(20, 4, 1);
    });
    // Lets the car settle on its wheels first, so that later changes in health come from the
    // test's own hits.
    Run(1);
    car = &ManagerOf("Car");
  }
  // What the engine hands over when another body's collider starts touching ours.
  void Hit(Object& other, float speed) {
    // Calls the callback directly and steps nothing, so several hits can fall within the same
    // physics step.
    Collision c;
    c.object = &other;
    c.collider = other.GetComponentInChildren<Collider>();
    c.relativeVelocity = Vec3(0, 0, speed);
    car->OnCollisionBegin(c);
  }
  VehicleManagerOld* car = nullptr;
};

TEST_F(CollisionDamage, TakesTheImpactSpeedFrom20MetresPerSecondButNeverFromCharacters) {
  NPC& pedestrian = MakeNpc({10, 1, 0});
  Object& wall = Find("Wall");
  struct Case {
    Object* other;
    float speed;
    float loss;
  };
  // The limit is inclusive and the loss is the whole speed, not the excess: 20 costs 20, 19.9
  // costs nothing and 55 costs 55. The last case hits a child object of the player, so the
  // exemption must also hold for parts below a character.
  const std::vector<Case> cases = {
      {&wall, 20, 20},
      {&wall, 19.9f, 0},
      {&wall, 55, 55},
      {&player->object(), 30, 0},
      {&pedestrian.object(), 30, 0},
      {Find(player->object().name.c_str()).FindChild("ModelHolder"), 40, 0}};
  for (const Case& c : cases) {
    // A body damages once per step, so without this frame the second and third wall cases would
    // share a step with the first and 55 would cost nothing.
    Frames(1);  // a physics step of its own
    const float before = car->Health;
    Hit(*c.other, c.speed);
    EXPECT_FLOAT_EQ(before - car->Health, c.loss) << c.other->name << " at " << c.speed;
  }
}

TEST_F(CollisionDamage, OneBodyDamagesOncePerPhysicsStepWhateverItsCollidersTouch) {
  Object& wall = Find("Wall");
  Hit(wall, 25);
  Hit(wall, 25);  // the same impact reaching us through another collider pair
  // From 1000, one hit of 25 leaves 975; counting both would leave 950, the value that is right
  // only after the next step.
  EXPECT_FLOAT_EQ(car->Health, 975);
  Frames(1);
  Hit(wall, 25);
  EXPECT_FLOAT_EQ(car->Health, 950) << "a new step, a new impact";
}

TEST_F(CollisionDamage, ACrashIntoAWallCountsOnceAtItsSpeed) {
  Object& c = Find("Car");
  // Without gravity and lifted off the ground, the car flies straight at the wall and loses no
  // speed to its wheels, so it arrives at about 30 m/s. One impact leaves 970, while counting body
  // and cabin separately would leave about 940.
  c.GetComponent<RigidBody>()->useGravity = false;
  c.transform.SetPosition({0, 1.2f, 56});
  c.GetComponent<RigidBody>()->SetVelocity({0, 0, 30});
  Run(0.5f);
  EXPECT_NEAR(car->Health, 970, 1.0f) << "body and cabin both hit it: one impact";
}

TEST_F(CollisionDamage, HealMeRestoresFullHealth) {
  // Health can lie below zero, so healing has to set the full value instead of adding a fixed
  // amount.
  car->Health = -150;
  car->HealMe();
  EXPECT_EQ(car->Health, car->MaxHealth);
}

// ---- A parked vehicle ----

TEST_F(VehicleManagerTest, AParkedVehicleIsSilentHeldAndDriverless) {
  Build([](World& w) {
    BuildArcadeCar(w, "Arcade", {0, 0.6f, 10});
    BuildPhysicsCar(w, "Physics", {10, 0.6f, 10});
    BuildHelicopter(w, "Heli", {20, 0.2f, 10});
    BuildAeroplane(w, "Plane", {40, 1.9f, 10});
  });
  // Keys held on foot move none of them: only the driven car reads them.
  world().input().SetAxisOverride("Vertical", 1);
  // Two seconds with the forward axis held give a vehicle that reads input without a driver time
  // to pass the 0.3 m/s allowed below.
  Run(2);
  const auto* arcade = Find("Arcade").GetComponent<ArcadeVehicleController>();
  EXPECT_TRUE(arcade->Handbrake);
  EXPECT_FALSE(arcade->PlayerControl);
  EXPECT_EQ(Find("Physics").GetComponent<CarAudio>()->engineMaxVolume, 0);
  EXPECT_FALSE(Find("Heli").GetComponent<HelicopterController>()->HasDriver);
  const auto* plane = Find("Plane").GetComponent<AeroplaneUserControl4Axis>();
  EXPECT_EQ(plane->ThrottleInput, 0);
  EXPECT_TRUE(plane->AirBrakes);
  for (const char* name : {"Arcade", "Physics", "Heli", "Plane"}) {
    EXPECT_EQ(Find(name).Layer(), 10) << name;
    EXPECT_LT(Find(name).GetComponent<RigidBody>()->Velocity().Magnitude(), 0.3f) << name;
    EXPECT_LT(Find(name).transform.Up().y, 1.0f + 1e-3f);
    EXPECT_GT(Find(name).transform.Up().y, 0.99f) << name << " stands upright";
  }
}

TEST_F(VehicleManagerTest, TheDriversInputReachesTheArcadeCarAndTheEngineSoundsForAnyDriver) {
  Build([](World& w) {
    BuildArcadeCar(w, "Arcade", {0, 0.6f, 10});
    BuildPhysicsCar(w, "Physics", {10, 0.6f, 10});
  });
  Run(1);
  // Read before anyone drives, and used only as extra text if the check at the end fails.
  const float volume = Find("Physics").GetComponent<CarAudio>()->engineMaxVolume;
  // Setting TheP is enough for the manager to treat the player as the driver, which lets one
  // player drive both cars here.
  ManagerOf("Arcade").TheP = player;
  ManagerOf("Physics").TheP = player;
  // The two axes differ in size and sign, so swapping throttle and steering would show up in the
  // checks.
  world().input().SetAxisOverride("Vertical", 0.75f);
  world().input().SetAxisOverride("Horizontal", -0.5f);
  Frames(2);
  const auto* arcade = Find("Arcade").GetComponent<ArcadeVehicleController>();
  EXPECT_TRUE(arcade->PlayerControl);
  EXPECT_FALSE(arcade->Handbrake);
  EXPECT_FLOAT_EQ(arcade->ThrottleInput, 0.75f);
  EXPECT_FLOAT_EQ(arcade->SteerInput, -0.5f);
  EXPECT_EQ(Find("Physics").GetComponent<CarAudio>()->engineMaxVolume, 1) << volume;
}

TEST_F(VehicleManagerTest, ADeadEngineHoldsTheAeroplaneLeverShutUntilHealed) {
  Build([](World& w) {
    // Created before the vehicles so that its lever position is in place when they read it in the
    // same frame.
    w.CreateObject("Pilot").AddComponent<testing::LeverHand>();
    BuildAeroplane(w, "Plane", {0, 1.9f, 20});
    BuildHelicopter(w, "Heli", {20, 0.2f, 20});
  });
  Run(1);
  VehicleManagerOld& plane = ManagerOf("Plane");
  VehicleManagerOld& heli = ManagerOf("Heli");
  plane.TheP = player;
  heli.TheP = player;
  Slider& lever = *Manager().PlaneEngineSlider;
  testing::LeverHand& hand = *Find("Pilot").GetComponent<testing::LeverHand>();
  hand.position = 0.6f;
  Frames(1);
  const auto* control = Find("Plane").GetComponent<AeroplaneUserControl4Axis>();
  EXPECT_FLOAT_EQ(control->ThrottleInput, 0.6f);
  auto* rotor = Find("Heli").GetComponent<HelicopterController>();
  EXPECT_TRUE(rotor->HasDriver);
  EXPECT_EQ(rotor->EngineSlider.Get(), &lever) << "its lift follows the game's lever";

  plane.Health = -150;
  heli.Health = -150;
  // The hand writes its position every frame, so it has to let go here; otherwise it would push
  // 0.6 back into the lever that the dead engine pulls to -1.
  hand.SetEnabled(false);
  Frames(2);
  EXPECT_FLOAT_EQ(lever.Value(), -1);
  EXPECT_FLOAT_EQ(plane.PlaneThrotle, -1);
  EXPECT_FLOAT_EQ(control->ThrottleInput, -1);
  // The brakes stay off because the player is still aboard. A dead engine is a different state
  // from a parked plane, which has throttle 0 and its air brakes on.
  EXPECT_FALSE(control->AirBrakes);
  EXPECT_FALSE(rotor->HasDriver);
  EXPECT_EQ(rotor->Health, -150);

  plane.HealMe();
  heli.HealMe();
  // The new position is set before the hand is switched on again, so the old 0.6 is not written in
  // between.
  hand.position = 0.5f;
  hand.SetEnabled(true);
  Frames(2);
  EXPECT_FLOAT_EQ(control->ThrottleInput, 0.5f);
  EXPECT_TRUE(rotor->HasDriver);
}

TEST_F(VehicleManagerTest, OnTouchTheCarPhysicsCarDrivesFromTheOnScreenButtons) {
  Build([](World& w) { BuildPhysicsCar(w, "Physics", {0, 0.6f, 10}); }, DeviceType::Handheld);
  Run(1);
  ManagerOf("Physics").TheP = player;
  Manager().TouchY = 1;  // the accelerate button's ramp at its top
  Run(2);
  const auto& car = *Find("Physics").GetComponent<CarPhysicsController>();
  EXPECT_FALSE(Find("Physics").GetComponent<CarUserControl>()->Enabled()) << "no keys on touch";
  EXPECT_EQ(car.ThrottleInput, 1);
  EXPECT_GT(car.ForwardSpeed, 3);

  const float speed = car.ForwardSpeed;
  // TouchY is not set back, so the zero throttle below shows that the buttons count only while the
  // player drives.
  ManagerOf("Physics").TheP.Reset();
  Run(2);
  EXPECT_TRUE(car.HandbrakeInput) << "nobody aboard: held";
  EXPECT_EQ(car.ThrottleInput, 0);
  EXPECT_LT(car.ForwardSpeed, speed * 0.5f);
}

TEST_F(VehicleManagerTest, TheHelicopterFliesOnTheGamesSticksAndTheArcadeCarSteersByItsAgent) {
  Build([](World& w) {
    BuildHelicopter(w, "Heli", {0, 0.2f, 10});
    BuildArcadeCar(w, "Arcade", {20, 0.6f, 10});
  });
  Run(0.5f);
  const auto& heli = *Find("Heli").GetComponent<HelicopterController>();
  // Nobody is aboard in this test, so the controls are connected by the vehicles themselves within
  // the first half second and do not wait for a driver.
  EXPECT_EQ(heli.EngineSlider.Get(), Manager().PlaneEngineSlider.Get());
  EXPECT_EQ(heli.TiltStick.Get(), FindFlightStick(*Manager().PlaneDirections));
  EXPECT_TRUE(heli.YawStick);
  EXPECT_EQ(Find("Arcade").GetComponent<ArcadeVehicleController>()->AgentObject.Get(),
            &ManagerOf("Arcade").TheAgent->object());
}

// ---- AI driving ----

class AiDriving : public VehicleManagerTest {
 protected:
  void SetUp() override {
    Build([](World& w) { BuildArcadeCar(w, "Car", {0, 0.6f, 0}); });
    Run(1);
    car = &ManagerOf("Car");
  }
  VehicleManagerOld* car = nullptr;
};

TEST_F(AiDriving, WaypointsAreVisitedUpOrDownTheRoute) {
  for (int i = 0; i < 4; ++i) {
    // Waypoints are 60 m apart, so a car standing 2 m from one is nowhere near the next and a
    // single arrival moves the route by one step.
    car->Destinations.push_back(&Marker("Waypoint", Vec3(60.0f * static_cast<float>(i), 0, 80)));
  }
  SeatAiDriver("Car");
  Frames(1);
  struct Case {
    bool reverse;
    std::vector<int> order;
  };
  // Both directions wrap around: upward goes from 3 back to 0, downward from 0 to 3.
  for (const Case& c : {Case{false, {0, 1, 2, 3, 0, 1}}, Case{true, {0, 3, 2, 1, 0, 3}}}) {
    car->ReverseDest = c.reverse;
    car->WhichDest = 0;
    std::vector<int> visited;
    for (std::size_t i = 0; i < c.order.size(); ++i) {
      // Recorded before the arrival, so the first entry is the 0 set above and each later one is
      // the step the manager took.
      visited.push_back(car->WhichDest);
      // Arriving at the current waypoint moves the route on.
      Find("Car").transform.SetPosition(car->Destinations[car->WhichDest]->transform.Position() +
                                        Vec3(0, 0.6f, 2));
      Frames(1);
    }
    EXPECT_EQ(visited, c.order) << (c.reverse ? "downward" : "upward");
  }
}

TEST_F(AiDriving, AnAiCarDrivesTowardItsWaypointAndBrakesHardClosingIn) {
  car->Destinations.push_back(&Marker("Waypoint", {0, 0, 120}));
  SeatAiDriver("Car");
  Frames(2);
  EXPECT_TRUE(car->IsAi);
  EXPECT_TRUE(car->TheAgent->Enabled());
  auto* arcade = Find("Car").GetComponent<ArcadeVehicleController>();
  EXPECT_EQ(arcade->ThrottleInput, 1);
  EXPECT_TRUE(arcade->PlayerControl);
  Run(4);
  EXPECT_GT(car->BodySpeed, 8) << "under way";
  EXPECT_LT(car->Dist, 110);
  EXPECT_GT(Find("Car").transform.Position().z, 10);

  // Within 20 m and faster than 5 m/s the drag brakes it; slow, it drops again.
  Find("Car").transform.SetPosition({0, 0.6f, 105});
  // From z 105 the waypoint at z 120 is 15 m away, inside the 20 m range, and 8 m/s is above the 5
  // m/s limit, so both conditions for braking hold.
  Find("Car").GetComponent<RigidBody>()->SetVelocity({0, 0, 8});
  Frames(2);
  EXPECT_LT(car->Dist, 20);
  EXPECT_FLOAT_EQ(Find("Car").GetComponent<RigidBody>()->drag, 2.5f);
  // The distance barely changes, so the lower speed alone has to release the drag.
  Find("Car").GetComponent<RigidBody>()->SetVelocity({0, 0, 3});
  Frames(1);
  EXPECT_FLOAT_EQ(Find("Car").GetComponent<RigidBody>()->drag, 0.02f);
}

TEST_F(AiDriving, AnObstacleAheadMeansHalfThrottleWithTheSteeringHeld) {
  // The waypoint lies diagonally ahead, so the car is already steering when the wall appears and a
  // held angle can be told from a centred wheel.
  car->Destinations.push_back(&Marker("Waypoint", {80, 0, 80}));
  SeatAiDriver("Car");
  Run(0.5f);
  auto* arcade = Find("Car").GetComponent<ArcadeVehicleController>();
  EXPECT_FALSE(car->IsReverse);
  EXPECT_EQ(arcade->ThrottleInput, 1);

  // A wall right ahead of the bonnet: every probe sees it.
  const Object& c = Find("Car");
  Object& wall = world().CreateObject("Wall");
  // Placed in the car's own frame, since the car has begun to turn; at a fixed world position the
  // wall might miss some of the probes.
  wall.transform.SetPositionAndRotation(c.transform.TransformPoint({0, 0, 6}),
                                        c.transform.Rotation());
  wall.AddComponent<BoxCollider>().size = Vec3(10, 3, 0.5f);
  Frames(2);
  EXPECT_TRUE(car->FrontCheck->HasHit);
  EXPECT_TRUE(car->IsReverse);
  EXPECT_TRUE(arcade->IsReverse);
  EXPECT_EQ(arcade->ThrottleInput, 0.5f) << "a forward half throttle";
  // Taken once the obstacle has been noticed. Ten frames later the bearing to the waypoint has had
  // time to change, yet the angle must not.
  const float held = arcade->SteerAngle;
  Frames(10);
  EXPECT_FLOAT_EQ(arcade->SteerAngle, held) << "steering frozen behind the obstacle";

  world().Remove(wall);
  Frames(3);
  EXPECT_FALSE(car->IsReverse);
  EXPECT_EQ(arcade->ThrottleInput, 1);
}

TEST_F(AiDriving, ChasingTakesTheTargetsDistanceAndLeavingAiModeStopsIt) {
  car->Destinations.push_back(&Marker("Waypoint", {0, 0, 150}));
  // The target is 50 m from the origin and the waypoint 150 m, so Dist shows which of the two the
  // car follows.
  car->ChaseTarget = &Marker("Target", {30, 0, 40});
  car->ChaseCar = true;
  NPC& driver = SeatAiDriver("Car");
  Frames(2);
  EXPECT_NEAR(car->Dist, Distance(Find("Car").transform.Position(), Vec3(30, 0, 40)), 0.5f);

  // With both links gone the manager must drop the chase, switch off its agent and hold the car,
  // all within one frame.
  car->AIDriver.Reset();
  driver.TheVehicle.Reset();
  Frames(1);
  EXPECT_FALSE(car->IsAi);
  EXPECT_FALSE(car->ChaseCar);
  EXPECT_FALSE(car->TheAgent->Enabled());
  EXPECT_TRUE(Find("Car").GetComponent<ArcadeVehicleController>()->Handbrake);
}

// ---- Pickups ----

TEST_F(VehicleManagerTest, OnlyThePlayersDrivingCollectsACoinAndItPaysOnce) {
  Build([](World& w) {
    BuildArcadeCar(w, "Car", {0, 0.6f, 10});
    BuildArcadeCar(w, "Traffic", {20, 0.6f, 10});
    BuildCoin(w, {0, 0.8f, 30}).name = "Coin";
    BuildCoin(w, {20, 0.8f, 30}).name = "TrafficCoin";
  });
  Run(1);
  ManagerOf("Car").TheP = player;
  SeatAiDriver("Traffic");
  for (const char* name : {"Car", "Traffic"}) {
    // Moves both cars from z 10 to z 28, 2 m short of the centres of their coins, so that each
    // car's colliders reach its coin.
    Find(name).transform.SetPosition(Find(name).transform.Position() + Vec3(0, 0, 18));
  }
  Frames(3);
  // Contact lasts three frames and involves several colliders, yet the total stays at the value of
  // one coin. The coin under the AI car adds nothing and stays alive.
  EXPECT_EQ(world().store().GetInt("TotalMoney"), 1000) << "entry volume and body all touch it";
  EXPECT_TRUE(Find("Coin").GetComponent<Coin>()->IsDead);
  EXPECT_FALSE(Find("TrafficCoin").GetComponent<Coin>()->IsDead);
}

}  // namespace
}  // namespace roam
