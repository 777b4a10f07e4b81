/*
 * Checks that a boat's wake takes its playback speed from the hull and is shown or hidden by it.
 * The fixture builds a bare hull with the wake and its particle object below it; the test sets the
 * hull's velocity and steps frames. One frame measures the speed and the following one acts on it,
 * so two are needed before visibility can be judged. The last test looks at the real prefabs at
 * rest.
 */
#include "vehicles/boat_particles.h"

#include <gtest/gtest.h>

#include "../core/game_fixture.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "platform/scene/world.h"
#include "vehicles/floater.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam {
namespace {

using namespace roam::platform;

// A weightless hull (a Floater with no water under it) with the wake under a child.
class BoatParticlesTest : public ::testing::Test {
 protected:
  BoatParticlesTest()
      : game([this](World& w) {
          Object& boat = w.CreateObject("Boat");
          hull = &boat.AddComponent<RigidBody>();
          hull->useGravity = false;
          Floater& floater = boat.AddComponent<Floater>();
          floater.IsCharacter = true;
          floater.waterLevel = -100;
          Object& holder = w.CreateObject("Wake", &boat);
          wake = &holder.AddComponent<BoatParticles>();
          foam = &w.CreateObject("Foam", &holder);
          foam->AddComponent<ParticleSystem>();
          // TheParticels is not assigned here, so the wake has to find this inactive child itself.
          foam->SetActive(false);
        }) {}

  RigidBody* hull = nullptr;
  BoatParticles* wake = nullptr;
  Object* foam = nullptr;
  // Declared last, so that the null initialisers above have run before its builder fills the
  // pointers.
  testing::GameWorld game;
};

TEST_F(BoatParticlesTest, TheWakeShowsAboveFiveMetresASecondAndRunsAtTheBoatsSpeed) {
  struct Case {
    float speed;
    bool shows;
  };
  // Exactly 5 stays hidden, so the limit is strict.
  for (const Case c :
       {Case{6, true}, Case{4, false}, Case{5, false}, Case{12, true}, Case{0, false}}) {
    hull->SetVelocity({0, 0, c.speed});
    game.Frames(1, 0.02f);
    EXPECT_NEAR(wake->Speed, c.speed, 1e-3f);
    game.Frames(1, 0.02f);  // shown or hidden on the speed of the frame before
    EXPECT_EQ(foam->ActiveSelf(), c.shows) << c.speed << " m/s";
    EXPECT_NEAR(wake->TheParticels->simulationSpeed, c.speed, 1e-3f);
  }
}

TEST(BoatWake, TheBoatAndTheSeaplaneCarryAHiddenWakeTheirHullDrives) {
  testing::GameWorld game([](World& w) {
    BuildBoat(w, "Boat", {0, 0, 0});
    BuildSeaplane(w, "Seaplane", {40, 1, 0});
  });
  game.Frames(1, 0.02f);
  for (const char* name : {"Boat", "Seaplane"}) {
    const Object& vehicle = *game.world.FindAny(name);
    const BoatParticles* wake = vehicle.GetComponentInChildren<BoatParticles>();
    ASSERT_NE(wake, nullptr) << name;
    ASSERT_NE(wake->TheParticels.Get(), nullptr) << name;
    EXPECT_FALSE(wake->TheParticels->object().ActiveSelf()) << name << " at rest";
  }
}

}  // namespace
}  // namespace roam
