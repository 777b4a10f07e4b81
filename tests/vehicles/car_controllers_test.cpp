/*
 * Drives several kinds of vehicle through simulated frames and reads what their controllers write
 * to the wheel colliders: motor torque, brake torque and steer angle. Tests build a world, let the
 * vehicle settle, and set keys, axes or touch values; the controllers pick these up in the frames
 * that follow, so a change needs a Run() or Frames() before it is checked. For the prefabs the
 * driver named in the vehicle manager decides whether input counts, while the loose wheel and the
 * test drive are given no driver.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/controllers/aeroplane_controller.h"
#include "platform/controllers/on_screen_sticks.h"
#include "platform/controllers/vehicle_kits.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "vehicle_fixture.h"
#include "vehicles/car_controller.h"
#include "vehicles/car_script.h"
#include "vehicles/custom_car.h"
#include "vehicles/vehicle_prefabs.h"
#include "vehicles/wheel.h"

namespace roam {
namespace {

using namespace roam::platform;

// Looks up the child named "Wheel" plus the place, such as WheelFL, and dereferences the result,
// so the place must be one the car really has.
WheelCollider& WheelOf(Object& car, const char* place) {
  return *car.FindChild(std::string("Wheel") + place)->GetComponent<WheelCollider>();
}

using CarTest = testing::VehicleWorld;

// ---- CustomCar ----

class CustomCarTest : public testing::VehicleWorld {
 protected:
  void Start(DeviceType device) {
    Build([](World& w) { BuildCustomCar(w, "Car", {0, 0.6f, 10}); }, device);
    Run(1);
    car = &Find("Car");
    custom = car->GetComponent<CustomCar>();
    ManagerOf("Car").TheP = player;
  }
  Object* car = nullptr;
  CustomCar* custom = nullptr;
};

TEST_F(CustomCarTest, OnTheKeysADeadEngineSteersButNoLongerPulls) {
  Start(DeviceType::Desktop);
  world().input().SetAxisOverride("Vertical", 1);
  world().input().SetAxisOverride("Horizontal", 0.5f);
  Run(0.1f);
  EXPECT_FLOAT_EQ(WheelOf(*car, "RL").motorTorque, custom->AccTorque);
  EXPECT_FLOAT_EQ(custom->SteerAngle, 0.5f * custom->MaxSteerAngle);
  EXPECT_FLOAT_EQ(WheelOf(*car, "FL").steerAngle, custom->SteerAngle);
  EXPECT_FLOAT_EQ(WheelOf(*car, "RL").steerAngle, 0) << "only the front pair steers";

  // The throttle axis stays at 1, so the zero torque comes from the lost health and not from a
  // released key. The steering is turned over to show that it still answers.
  ManagerOf("Car").Health = 0;
  world().input().SetAxisOverride("Horizontal", -1);
  Run(0.1f);
  for (const char* place : {"FL", "FR", "RL", "RR"}) EXPECT_EQ(WheelOf(*car, place).motorTorque, 0);
  EXPECT_FLOAT_EQ(custom->SteerAngle, -custom->MaxSteerAngle);
}

TEST_F(CustomCarTest, OnTouchTheThrottleFollowsTheButtonsWhateverTheHealth) {
  Start(DeviceType::Handheld);
  ManagerOf("Car").Health = 0;
  Manager().TouchY = 0.6f;  // as the on-screen buttons' ramp leaves them
  Manager().TouchX = 0.4f;
  Run(0.1f);
  EXPECT_FLOAT_EQ(WheelOf(*car, "RR").motorTorque, Manager().TouchY * custom->AccTorque);
  EXPECT_FLOAT_EQ(custom->SteerAngle, Manager().TouchX * custom->MaxSteerAngle);
}

TEST_F(CustomCarTest, TheHandbrakeBrakesEveryWheelWhileTheThrottleStillPulls) {
  Start(DeviceType::Desktop);
  world().input().SetAxisOverride("Vertical", 1);
  Manager().HandbrakeToggle();
  Run(0.1f);
  for (const char* place : {"FL", "FR", "RL", "RR"}) {
    EXPECT_EQ(WheelOf(*car, place).brakeTorque, custom->BrakeTorque) << place;
    EXPECT_EQ(WheelOf(*car, place).motorTorque, custom->AccTorque) << place;
  }
}

TEST_F(CustomCarTest, WithoutADriverNothingPullsAndTheLastSteeringStays) {
  Start(DeviceType::Desktop);
  world().input().SetAxisOverride("Vertical", 1);
  world().input().SetAxisOverride("Horizontal", 1);
  Run(0.1f);
  ManagerOf("Car").TheP.Reset();
  // The axis is turned the other way after the driver leaves, so a kept angle can be told from one
  // that still follows the input.
  world().input().SetAxisOverride("Horizontal", -1);
  Run(0.1f);
  EXPECT_EQ(WheelOf(*car, "RL").motorTorque, 0);
  EXPECT_FLOAT_EQ(custom->SteerAngle, custom->MaxSteerAngle);
}

TEST_F(CustomCarTest, VisualWheelsRestOnTheGroundAndHangInTheAir) {
  Start(DeviceType::Desktop);
  WheelCollider& wheel = WheelOf(*car, "FL");
  Object& visual = *car->FindChild("WheelMeshFL");
  EXPECT_NEAR(visual.transform.Position().y, wheel.radius, 0.02f) << "on the ground";

  // A kinematic body stays where it is put; otherwise it would fall towards the ground during the
  // run.
  car->GetComponent<RigidBody>()->isKinematic = true;
  car->transform.SetPosition({0, 5, 10});
  Run(0.1f);
  // With no ground contact the suspension is fully out, so the visual sits the whole
  // suspensionDistance below the wheel's centre along its own down axis.
  const Vec3 hanging = wheel.WorldCenter() - wheel.transform().Up() * wheel.suspensionDistance;
  EXPECT_LT(Distance(visual.transform.Position(), hanging), 1e-3f);
}

// ---- CarController ----

TEST_F(CarTest, CarControllerDrivesTheRearFromThePlayerAndHoldsOnJump) {
  Build([](World& w) { BuildControllerCar(w, "Car", {0, 0.6f, 10}); });
  Run(1);
  Object& car = Find("Car");
  const auto& controller = *car.GetComponent<CarController>();
  world().input().SetAxisOverride("Vertical", 1);
  world().input().SetAxisOverride("Horizontal", 1);
  Run(0.2f);
  EXPECT_EQ(WheelOf(car, "RL").motorTorque, 0) << "nobody drives";
  EXPECT_EQ(WheelOf(car, "FL").steerAngle, 0);

  ManagerOf("Car").TheP = player;
  Run(1);
  // The expected values use the player's V and H rather than the axes set above, because those are
  // what the controller follows.
  EXPECT_FLOAT_EQ(WheelOf(car, "RR").motorTorque, controller.maxTorque * player->V);
  EXPECT_FLOAT_EQ(WheelOf(car, "FR").steerAngle, controller.steerAngle * player->H);
  EXPECT_EQ(WheelOf(car, "FL").motorTorque, 0) << "rear drive";
  EXPECT_GT(car.GetComponent<RigidBody>()->Velocity().Magnitude(), 1);
  // The front visuals turn with their wheels.
  EXPECT_NEAR(controller.eulertest.y,
              Repeat(WheelOf(car, "FL").steerAngle - controller.eulertest.z, 360.0f), 0.5f);

  world().input().PressButton("Jump");
  Run(0.1f);
  EXPECT_EQ(WheelOf(car, "RL").brakeTorque, 10000);
  world().input().ReleaseButton("Jump");
  Run(0.1f);
  EXPECT_EQ(WheelOf(car, "RL").brakeTorque, 0);
}

// Full lock at speed, and S held from speed, as a player drives it: the driven rear wheels
// keep their grip, so the car turns or brakes and backs up without swapping ends.
TEST_F(CarTest, CarControllerTurnsAndBrakesAtSpeedWithoutSpinning) {
  struct Case {
    const char* what;
    float steer, throttle;
  };
  for (const Case c :
       {Case{"full lock", 1, 1}, Case{"full lock, left", -1, 1}, Case{"S held", 0, -1}}) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh world, so no speed or heading carries over; starting at z = -150
    // leaves a long run ahead.
    Build([](World& w) { BuildControllerCar(w, "Car", {0, 0.6f, -150}); });
    Object& car = Find("Car");
    Run(0.5f);
    StandBeside("Car");
    Run(0.2f);
    Tap("Y");
    Run(1);
    ASSERT_EQ(ManagerOf("Car").TheP.Get(), player);
    world().input().SetAxisOverride("Vertical", 1);
    Run(0.5f);
    RigidBody& body = *car.GetComponent<RigidBody>();
    // The cap of 500 frames keeps a car that cannot reach 20 m/s from looping forever; the
    // assertion below then reports it.
    for (int i = 0; i < 500 && body.Velocity().Magnitude() < 20; ++i) Frames(1);
    ASSERT_GE(body.Velocity().Magnitude(), 20);
    const float before = car.transform.EulerAngles().y;
    world().input().SetAxisOverride("Vertical", c.throttle);
    float turned = 0;  // degrees, summed frame by frame so that full circles count
    float heading = before;
    for (int i = 0; i < 150; ++i) {
      // The steer rises over a third of a second, as it does on the keys.
      world().input().SetAxisOverride("Horizontal", c.steer * std::min(1.0f, i * kDt / 0.33f));
      Frames(1);
      // DeltaAngle takes the short way round, so a heading going from 359 to 2 adds 3 and not
      // -357.
      turned += DeltaAngle(heading, car.transform.EulerAngles().y);
      heading = car.transform.EulerAngles().y;
    }
    EXPECT_LT(std::abs(body.AngularVelocity().y) * kRad2Deg, 45.0f) << "still spinning";
    if (c.steer == 0) {
      EXPECT_LT(std::abs(turned), 10.0f) << "braked straight";
    } else {
      // Multiplying by the steer makes both sides positive: 60 degrees to the left is -60 * -1 =
      // 60, so one pair of bounds serves both.
      EXPECT_GT(turned * c.steer, 30.0f) << "turned";
      EXPECT_LT(turned * c.steer, 130.0f) << "turned, not spun";
    }
  }
}

// ---- Landing gear ----

class LandingGear : public testing::VehicleWorld {
 protected:
  void Start(DeviceType device) {
    Build(
        [](World& w) {
          w.CreateObject("Pilot").AddComponent<testing::LeverHand>();
          BuildAeroplane(w, "Plane", {0, 1.9f, 20});
        },
        device);
    Run(1);
    plane = &Find("Plane");
  }
  WheelCollider& Gear(const char* name) {
    return *plane->FindChild(name)->GetComponent<WheelCollider>();
  }
  Object* plane = nullptr;
};

TEST_F(LandingGear, TheLeverPulledFullyBackBrakesAndTheNoseWheelSteers) {
  Start(DeviceType::Desktop);
  EXPECT_EQ(Gear("WheelLeft").brakeTorque, 1000) << "parked";
  // The aeroplane controller's own brake list is empty, so the brake torque does not come from it.
  EXPECT_TRUE(plane->GetComponent<AeroplaneController>()->brakeWheels.empty());

  ManagerOf("Plane").TheP = player;
  auto& lever = *Find("Pilot").GetComponent<testing::LeverHand>();
  world().input().SetAxisOverride("Horizontal", 0.5f);
  struct Case {
    float lever;
    float brake;
  };
  // Near the end of its travel the lever brakes in proportion, -0.9 giving 0.9 * 1000 = 900, while
  // -0.5 gives nothing. Coming after the full brake, that case also shows the brake letting go.
  for (const Case c : {Case{-0.9f, 900}, Case{-1, 1000}, Case{-0.5f, 0}, Case{0.7f, 0}}) {
    lever.position = c.lever;
    Frames(1);
    EXPECT_NEAR(Gear("WheelRight").brakeTorque, c.brake, 0.01f) << "lever at " << c.lever;
  }
  // Half the axis gives half of the 30 degrees that full input gives in the touch test below.
  EXPECT_FLOAT_EQ(Gear("WheelNose").steerAngle, 15);
  EXPECT_FLOAT_EQ(Gear("WheelLeft").steerAngle, 0) << "only the nose wheel steers";
}

TEST_F(LandingGear, OnTouchTheNoseWheelFollowsTheFlightStick) {
  Start(DeviceType::Handheld);
  ManagerOf("Plane").TheP = player;
  FindFlightStick(*Manager().PlaneDirections)->SetInput({-1, 0});
  Frames(2);
  EXPECT_FLOAT_EQ(Gear("WheelNose").steerAngle, -30);
}

// ---- A loose Wheel ----

TEST_F(CarTest, ALooseWheelIsNudgedWhileSomeoneDrivesAndItsVisualRollsOnTheGround) {
  Build([](World& w) {
    Object& car = BuildTestWheelCar(w, {0, 0.6f, 10});
    car.name = "Car";
    for (const char* place : {"FL", "FR", "RL", "RR"}) {
      Wheel& wheel = car.FindChild(std::string("WheelMesh") + place)->AddComponent<Wheel>();
      wheel.wheelC = &WheelOf(car, place);
    }
  });
  Run(1);
  Object& car = Find("Car");
  WheelCollider& wheel = WheelOf(car, "RL");
  // A brake value set by hand shows whether the wheel is touched: it survives while no throttle is
  // given and is cleared once it is.
  wheel.brakeTorque = 50;
  Run(0.1f);
  EXPECT_EQ(wheel.motorTorque, 0) << "nobody at the controls";
  EXPECT_EQ(wheel.brakeTorque, 50);
  world().input().SetAxisOverride("Vertical", 1);
  Run(0.1f);
  EXPECT_FLOAT_EQ(wheel.motorTorque, 0.1f);
  EXPECT_EQ(wheel.brakeTorque, 0);
  EXPECT_NEAR(car.FindChild("WheelMeshRL")->transform.Position().y, wheel.radius, 0.02f);

  // Rolling forward, the visual turns the other way round about its axle.
  car.GetComponent<RigidBody>()->SetVelocity({0, 0, 5});
  Run(0.05f);
  // Without real spin the expected angle would be near 0 and the direction could not be checked.
  ASSERT_GT(wheel.rpm(), 10);
  const Object& visual = *car.FindChild("WheelMeshRL");
  const Vec3 before = visual.transform.LocalRotation() * Vec3::Up();
  Frames(1);
  const Vec3 after = visual.transform.LocalRotation() * Vec3::Up();
  // Revolutions a minute become degrees for this frame: at 120 rpm and 0.02 s, 120 / 60 * 360 *
  // 0.02 = 14.4, negative for the reversed direction.
  const float expected = -world().DeltaTime() * wheel.rpm() / 60 * 360;
  // The cross product's x part and the dot product of the two up vectors give a signed angle about
  // the axle, so turning the wrong way fails.
  EXPECT_NEAR(std::atan2(Cross(before, after).x, Dot(before, after)) * kRad2Deg, expected, 1.5f);
}

// ---- carScript ----

TEST_F(CarTest, TheTestDriveStartsOnSpaceAndKeepsGoing) {
  Build([](World& w) {
    Object& car = BuildTestWheelCar(w, {0, 0.6f, 10});
    carScript& drive = car.AddComponent<carScript>();
    drive.wheelRL = &WheelOf(car, "RL");
    drive.wheelRR = &WheelOf(car, "RR");
    drive.enginePower = 400;
    car.name = "Car";
  });
  Run(0.5f);
  EXPECT_EQ(WheelOf(Find("Car"), "RL").motorTorque, 0);
  Tap("Space");
  Run(1);
  // Space was tapped, not held, so the torque still there a second later comes from state the
  // script keeps.
  EXPECT_EQ(WheelOf(Find("Car"), "RL").motorTorque, 400);
  EXPECT_EQ(WheelOf(Find("Car"), "RR").motorTorque, 400);
  EXPECT_GT(Find("Car").GetComponent<RigidBody>()->Velocity().Magnitude(), 0.5f);
}

}  // namespace
}  // namespace roam
