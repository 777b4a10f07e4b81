/*
 * Checks which dust a car's wheels raise, by reading the state of each car's WheelParticlesManager
 * after the world has run for a while. The fixture puts one car on each kind of ground and lets
 * them settle, so every test starts from the same resting state. A test then changes one car's
 * surroundings, driver or speed, runs the world again and reads the same fields. Particles are
 * switched on and off as whole objects, while trails stay in place and have only their emitting
 * flag changed, so both are checked.
 */
#include "vehicles/wheel_particles_manager.h"

#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "vehicle_fixture.h"
#include "vehicles/vehicle_prefabs.h"
#include "world/particles.h"

namespace roam {
namespace {

using namespace roam::platform;

// Three strips of ground side by side, sand, grass and asphalt, with a car on each.
class WheelDust : public testing::VehicleWorld {
 protected:
  void SetUp() override {
    Build([](World& w) {
      const char* surfaces[] = {"Sand", "Grass", "Asphalt"};
      for (int i = 0; i < 3; ++i) {
        // Centres fall at x = 20, 40 and 60. With strips 10 wide, that leaves 10 of empty space
        // between neighbours, so a car's wheels can only meet its own surface.
        const float x = 20.0f * static_cast<float>(i) + 20;
        Object& strip = w.CreateObject(std::string(surfaces[i]) + "Strip");
        // The box is 0.1 thick, so its top lies at 0.1, just above the sea at height 0. The
        // dry-land check depends on that.
        strip.transform.SetPosition({x, 0.05f, 10});
        BoxCollider& box = strip.AddComponent<BoxCollider>();
        box.size = Vec3(10, 0.1f, 20);
        box.material.name = surfaces[i];
        BuildCustomCar(w, std::string("On") + surfaces[i], {x, 0.7f, 10});
      }
    });
    // The cars are created above their strips and need this time to come down, since a wheel has
    // to touch the ground before its material can count.
    Run(1.5f);
  }
  const WheelParticlesManager& DustOf(const char* car) {
    return *Find(car).GetComponent<WheelParticlesManager>();
  }
};

TEST_F(WheelDust, TheGroundsMaterialNameChoosesSandGrassOrNothing) {
  const WheelParticlesManager& sand = DustOf("OnSand");
  const WheelParticlesManager& grass = DustOf("OnGrass");
  const WheelParticlesManager& asphalt = DustOf("OnAsphalt");
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(sand.SandParticles[i]->ActiveSelf()) << i;
    EXPECT_FALSE(sand.GrassParticles[i]->ActiveSelf());
    EXPECT_TRUE(sand.SandTrails[i]->emitting);
    EXPECT_FALSE(sand.GrassTrails[i]->emitting);

    EXPECT_TRUE(grass.GrassParticles[i]->ActiveSelf());
    EXPECT_FALSE(grass.SandParticles[i]->ActiveSelf());
    EXPECT_TRUE(grass.GrassTrails[i]->emitting);
    EXPECT_FALSE(grass.SandTrails[i]->emitting);

    EXPECT_FALSE(asphalt.SandParticles[i]->ActiveSelf());
    EXPECT_FALSE(asphalt.GrassParticles[i]->ActiveSelf());
    EXPECT_FALSE(asphalt.SandTrails[i]->emitting);
    EXPECT_FALSE(asphalt.GrassTrails[i]->emitting);
  }
  EXPECT_FALSE(sand.WaterParticle->ActiveSelf()) << "dry land";
}

TEST_F(WheelDust, AWheelOffTheGroundThrowsUpNothing) {
  Object& car = Find("OnSand");
  // Kinematic, so gravity cannot bring the car back down to the sand during the second that
  // follows.
  car.GetComponent<RigidBody>()->isKinematic = true;
  car.transform.SetPosition(car.transform.Position() + Vec3(0, 3, 0));
  Run(1);
  EXPECT_FALSE(DustOf("OnSand").SandParticles[0]->ActiveSelf());
  EXPECT_FALSE(DustOf("OnSand").SandTrails[0]->emitting);
}

TEST_F(WheelDust, BelowSeaLevelTheCarSplashesAndItsWheelsRaiseNoDust) {
  Object& car = Find("OnSand");
  car.GetComponent<RigidBody>()->isKinematic = true;
  // Driven, so the car stays in the shallows instead of being put back on land.
  ManagerOf("OnSand").TheP = player;
  // Sunk until the emitters under the wheels are below the sea, still touching the sand.
  Find("SandStrip").transform.SetPosition({20, -1.05f, 10});
  // The strip's top is now at -1.05 + 0.05 = -1.0, which leaves the car's origin 0.4 above it,
  // closer than the 0.6 it was created at. The body is kinematic, so it holds this height.
  car.transform.SetPosition({20, -0.6f, 10});
  Run(1);
  const WheelParticlesManager& dust = DustOf("OnSand");
  // Without this check the missing dust below could simply mean a wheel hanging in the air, as in
  // the test before, and would say nothing about the sea.
  ASSERT_TRUE(dust.TheWheels[0]->isGrounded());
  EXPECT_TRUE(dust.WaterParticle->ActiveSelf());
  EXPECT_FALSE(dust.SandParticles[0]->ActiveSelf());
  EXPECT_FALSE(dust.SandTrails[0]->emitting);
}

TEST_F(WheelDust, DustFollowsTheDrivenCarsSpeedAndFreezesWhenParked) {
  const WheelParticlesManager& dust = DustOf("OnSand");
  const Particles& wheelDust = *dust.SandParticles[0]->GetComponent<Particles>();
  const ParticleSystem& emitter = *wheelDust.TheParticels;
  EXPECT_EQ(emitter.simulationSpeed, 0) << "nobody drives: frozen";
  EXPECT_FALSE(emitter.IsPlaying());

  ManagerOf("OnSand").TheP = player;
  Find("OnSand").GetComponent<RigidBody>()->SetVelocity({0, 0, 1.5f});
  Run(0.55f);
  // The tolerance leaves room for the speed the car loses while rolling freely.
  EXPECT_NEAR(wheelDust.Speed, 1.5f, 0.3f);
  EXPECT_FALSE(emitter.IsPlaying()) << "too slow to raise dust";

  Find("OnSand").GetComponent<RigidBody>()->SetVelocity({0, 0, 3});
  Run(0.55f);
  // Set a second time to make up for what the car lost in the first run, so it is still fast
  // enough when the emitter is read.
  Find("OnSand").GetComponent<RigidBody>()->SetVelocity({0, 0, 3});
  Run(0.55f);
  EXPECT_TRUE(emitter.IsPlaying());
  // Compared with the measured Speed rather than with 3, so rolling losses do not matter: at a
  // Speed of 2.8 the rate should be 28 and the simulation speed 2.8.
  EXPECT_NEAR(emitter.emissionRateOverTime, wheelDust.Speed * 10, 1e-3f);
  EXPECT_NEAR(emitter.simulationSpeed, wheelDust.Speed, 1e-3f);
}

}  // namespace
}  // namespace roam
