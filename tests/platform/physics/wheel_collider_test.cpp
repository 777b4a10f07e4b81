#include "platform/physics/wheel_collider.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "physics_fixture.h"

namespace roam::platform {
namespace {

using testing::PhysicsFixture;

// A 1500 kg car, 1.8 × 0.5 × 4 m, on four wheels of radius 0.35 with 0.3 m of travel. At its
// target position (half travel) the body's origin rides 0.5 m above the ground.
struct Car {
  RigidBody* body = nullptr;
  std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right

  void Torque(float motor, float brake = 0) {
    for (WheelCollider* w : wheels) {
      w->motorTorque = motor;
      w->brakeTorque = brake;
    }
  }
  void Steer(float degrees) {
    wheels[0]->steerAngle = degrees;
    wheels[1]->steerAngle = degrees;
  }
  float ForwardSpeed() const { return Dot(body->Velocity(), body->transform().Forward()); }
};

Car BuildCar(PhysicsFixture& f, Vec3 position) {
  Car car;
  Object& root = f.world.CreateObject("Car");
  root.transform.SetPosition(position);
  root.AddComponent<BoxCollider>().size = Vec3(1.8f, 0.5f, 4);
  car.body = &root.AddComponent<RigidBody>();
  car.body->mass = 1500;
  const Vec3 places[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
  for (int i = 0; i < 4; ++i) {
    Object& w = f.world.CreateObject("Wheel" + std::to_string(i), &root);
    w.transform.SetLocalPosition(places[i]);
    auto& wheel = w.AddComponent<WheelCollider>();
    wheel.radius = 0.35f;
    wheel.suspensionDistance = 0.3f;
    car.wheels[static_cast<std::size_t>(i)] = &wheel;
  }
  return car;
}

TEST(PhysicsWheelTest, FourWheelBodyRestsLevelOnItsSuspension) {
  PhysicsFixture f;
  Object& ground = f.Ground();
  ground.GetComponent<BoxCollider>()->material.name = "Sand";
  Car car = BuildCar(f, Vec3(0, 1.2f, 0));
  f.Run(3);
  const Transform& t = car.body->transform();
  EXPECT_NEAR(t.Position().y, 0.5f, 0.003f);
  EXPECT_LT(Angle(t.Rotation(), Quat::Identity()), 0.2f);
  EXPECT_LT(car.body->Velocity().Magnitude(), 0.05f);
  for (WheelCollider* w : car.wheels) {
    EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(w->sprungMass(), 375, 1);
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->MaterialName(), "Sand (Instance)");
    EXPECT_NEAR(hit.force, 375 * 9.81f, 0.05f * 375 * 9.81f);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    Vec3 position;
    Quat rotation;
    w->GetWorldPose(position, rotation);
    EXPECT_NEAR(position.y, 0.35f, 0.003f);  // the visible wheel stands on the ground
  }

  // Lifted off the ground, a wheel hangs at full travel and reports no hit.
  car.body->transform().SetPosition(Vec3(0, 5, 0));
  f.world.Frame(0.02f);
  WheelHit hit;
  EXPECT_FALSE(car.wheels[0]->isGrounded());
  EXPECT_FALSE(car.wheels[0]->GetGroundHit(hit));
  Vec3 position;
  Quat rotation;
  car.wheels[0]->GetWorldPose(position, rotation);
  EXPECT_NEAR(position.y, car.body->transform().Position().y - 0.3f, 1e-3f);
}

// A parked car goes to sleep, also when its body's collider sits on a child object turned
// a little within the car (as a vehicle's model often is), and wakes when driven.
TEST(PhysicsWheelTest, AParkedCarSleepsWithItsColliderOnAChildObject) {
  for (const bool onChild : {false, true}) {
    SCOPED_TRACE(onChild ? "collider on a child" : "collider on the body");
    PhysicsFixture f;
    f.Ground();
    Car car = BuildCar(f, Vec3(0, 1.2f, 0));
    for (WheelCollider* w : car.wheels) w->brakeTorque = 500;
    if (onChild) {
      Object& root = car.body->object();
      root.GetComponent<BoxCollider>()->SetEnabled(false);
      Object& shell = f.world.CreateObject("Shell", &root);
      shell.transform.SetLocalPosition(Vec3(0, 0.1f, 0.05f));
      shell.transform.SetLocalEulerAngles(Vec3(0.3f, 0.7f, 0));
      shell.AddComponent<BoxCollider>().size = Vec3(1.8f, 0.5f, 4);
    }
    f.Run(10);
    EXPECT_TRUE(car.body->IsSleeping());
    const Vec3 parked = car.body->transform().Position();
    f.Run(1);
    EXPECT_TRUE(car.body->IsSleeping());
    EXPECT_EQ(car.body->transform().Position(), parked);
    car.Torque(400);
    f.Run(1);
    EXPECT_FALSE(car.body->IsSleeping());
    EXPECT_GT(car.ForwardSpeed(), 0.5f);
  }
}

TEST(PhysicsWheelTest, CarRestsOnItsWheelsOnOneHugeGroundBox) {
  PhysicsFixture f;
  f.Ground(0, Vec3(2000, 2, 2000));
  Car car = BuildCar(f, Vec3(0, 1.2f, 0));
  Car edgeCar = BuildCar(f, Vec3(-990, 1.2f, 985));
  f.Run(3);
  for (Car* c : {&car, &edgeCar}) {
    EXPECT_NEAR(c->body->transform().Position().y, 0.5f, 0.003f);
    for (WheelCollider* w : c->wheels) {
      EXPECT_TRUE(w->isGrounded());
      WheelHit hit;
      ASSERT_TRUE(w->GetGroundHit(hit));
      EXPECT_EQ(hit.collider->object().name, "Ground");
      EXPECT_NEAR(hit.point.y, 0, 1e-3f);
      EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    }
  }
}

TEST(PhysicsWheelTest, MotorTorqueDrivesAndBrakeTorqueStops) {
  PhysicsFixture f;
  f.Ground();
  Car car = BuildCar(f, Vec3(0, 0.5f, 0));
  f.Run(1);
  car.Torque(400);  // 4 × 400 / 0.35 N: about 3 m/s²
  f.Run(3);
  const float speed = car.ForwardSpeed();
  EXPECT_NEAR(speed, 3 * 3.05f, 1.0f);
  EXPECT_NEAR(std::fabs(car.body->transform().Position().x), 0, 0.05f);  // straight ahead
  const float expectedRpm = speed / 0.35f * 60 / (2 * 3.14159265f);
  for (WheelCollider* w : car.wheels) EXPECT_NEAR(w->rpm(), expectedRpm, 0.05f * expectedRpm);

  // 3000 N·m locks the wheels (more than the 1 g of grip needs, even on the front wheels
  // that braking loads up), and locked tyres slide at the asymptote grip, 0.5 g.
  car.Torque(0, 3000);
  const float startZ = car.body->transform().Position().z;
  f.Run(3);
  EXPECT_LT(std::fabs(car.ForwardSpeed()), 0.05f);
  const float stopping = car.body->transform().Position().z - startZ;
  EXPECT_NEAR(stopping, speed * speed / (2 * 0.5f * 9.81f), 1.0f);
  for (WheelCollider* w : car.wheels) EXPECT_NEAR(w->rpm(), 0, 1);
  // Held on the brakes it stays put.
  const float parkedZ = car.body->transform().Position().z;
  f.Run(2);
  EXPECT_NEAR(car.body->transform().Position().z, parkedZ, 0.01f);

  // Brakes below the grip limit keep the wheels rolling and stop the car sooner: 4 × 700 /
  // 0.35 N on 1500 kg is 5.3 m/s².
  car.Torque(400);
  f.Run(3);
  const float again = car.ForwardSpeed();
  car.Torque(0, 700);
  const float brakeZ = car.body->transform().Position().z;
  f.Run(4);
  EXPECT_LT(std::fabs(car.ForwardSpeed()), 0.05f);
  EXPECT_NEAR(car.body->transform().Position().z - brakeZ, again * again / (2 * 5.33f), 1.0f);
}

// Drives at 10 m/s with the front wheels turned right and returns how far the direction of
// travel turned, in degrees.
float TurnWithGrip(float sidewaysStiffness, float* yaw) {
  PhysicsFixture f;
  f.Ground();
  Car car = BuildCar(f, Vec3(0, 0.5f, 0));
  for (WheelCollider* w : car.wheels) w->sidewaysFriction.stiffness = sidewaysStiffness;
  f.Run(1);
  car.body->SetVelocity(Vec3(0, 0, 10));
  car.Steer(20);
  car.Torque(150);
  f.Run(1.5f);
  *yaw = car.body->transform().EulerAngles().y;
  const Vec3 v = car.body->Velocity();
  return std::atan2(v.x, v.z) * 180 / 3.14159265f;
}

TEST(PhysicsWheelTest, SteeringTurnsAndLowGripSlides) {
  float gripYaw = 0, slideYaw = 0;
  const float grip = TurnWithGrip(1.0f, &gripYaw);
  const float slide = TurnWithGrip(0.05f, &slideYaw);
  // A positive steer angle turns right: the heading grows from 0 toward 90.
  EXPECT_GT(grip, 45);
  EXPECT_GT(gripYaw, 45);
  EXPECT_LT(gripYaw, 270);
  // With little side grip the car keeps sliding the way it was going.
  EXPECT_LT(std::fabs(slide), 15);
}

}  // namespace
}  // namespace roam::platform
