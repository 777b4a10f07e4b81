/*
 * Checks how the rider's model is animated on a bike: its controller, hand and look targets, lean,
 * layer weights, and being thrown off in a crash. SetUp mounts the player through the ordinary key
 * press, so every test starts with the rider already on. The tests then steer, set the bike's
 * velocity or press keys, step some frames, and read the results from the Animator that BikerAnim
 * drives.
 */
#include "characters/biker_anim.h"

#include <gtest/gtest.h>

#include "../vehicles/bike_fixture.h"
#include "characters/model.h"
#include "platform/animation/animator.h"
#include "platform/input/input.h"
#include "vehicles/bike_manager.h"

namespace roam {
namespace {

using namespace roam::platform;

class BikerAnimTest : public testing::BikeWorld {
 protected:
  void SetUp() override {
    Start();
    Run(0.5f);
    StandBeside("Bike");
    Run(0.3f);
    Tap("Y");
    Frames(2);
    // The mount must have worked before the tests use what they look up below; all three pointers
    // belong to the one model object.
    ASSERT_TRUE(bike->PlayerOn);
    model = &player->ModelHolder->GetComponentInChildren<Model>()->object();
    rider = model->GetComponent<BikerAnim>();
    anim = model->GetComponent<Animator>();
  }
  float Lean() const { return anim->GetFloat("lean"); }
  // Holds the bike in the air, gravity off, at a speed it keeps through each frame.
  void Hover() {
    body->useGravity = false;
    Find("Bike").transform.SetPosition({0, 20, 10});
  }
  // Sets the velocity again before each frame so that nothing in the step can wear it down.
  // Dividing by 3.6 turns km/h into m/s: 7.5 km/h is about 2.08 m/s.
  void RideAt(float kmh, int frames = 2) {
    for (int i = 0; i < frames; ++i) {
      body->SetVelocity(Find("Bike").transform.Forward() * (kmh / 3.6f));
      Frames(1);
    }
  }

  Object* model = nullptr;
  BikerAnim* rider = nullptr;
  Animator* anim = nullptr;
};

TEST_F(BikerAnimTest, OnTheBikeTheModelRunsTheRiderWithItsOwnController) {
  ASSERT_TRUE(rider->Enabled());
  EXPECT_TRUE(anim->HasParameter("lean"));
  EXPECT_TRUE(anim->HasParameter("moveAlong"));
  EXPECT_EQ(anim->LayerCount(), 4);
  EXPECT_EQ(rider->IK_rightHandTarget.Get(),
            Find("Bike").GetComponent<BikeManager>()->IK_rightHandTarget.Get());
  Frames(1);
  const Vec3 grip = rider->IK_rightHandTarget->transform.Position();
  EXPECT_EQ(anim->GetIKPosition(AvatarIKGoal::RightHand), grip);
  EXPECT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::RightHand), 1);
  EXPECT_EQ(anim->LookAtPosition(), rider->camPoint->transform.Position());
  Tap("Y");
  Run(1.1f);
  Tap("Y");
  Frames(2);
  ASSERT_FALSE(player->InVehicle);
  EXPECT_FALSE(rider->Enabled());
  EXPECT_FALSE(anim->HasParameter("lean")) << "back on the on-foot controller";
}

TEST_F(BikerAnimTest, FullSteerLeansFullyInAnEighthOfASecondAndBackInASixth) {
  // 1/64 is exact in binary, so eight frames add up to exactly 0.125 s. Leaning in gains 1/8 a
  // frame, giving 0.875 after seven.
  constexpr float dt = 1.0f / 64;
  world().input().SetAxisOverride("Horizontal", 1);
  game->Frames(1, dt);  // the controls take the steer
  game->Frames(7, dt);
  EXPECT_NEAR(Lean(), 0.875f, 1e-4f);
  game->Frames(1, dt);  // 0.125 s
  EXPECT_FLOAT_EQ(Lean(), 1);
  world().input().SetAxisOverride("Horizontal", 0);
  game->Frames(1, dt);
  game->Frames(11, dt);  // 1/6 s and a little
  // Coming back takes 6/64 = 0.094 a frame, so eleven frames cover 1.03, just over the full lean.
  // The tolerance is one such step.
  EXPECT_NEAR(Lean(), 0, 6 * dt);
}

TEST_F(BikerAnimTest, SlowTheFootGoesDownAndInReverseTheRiderPushesBack) {
  Hover();
  const struct {
    float kmh, lowSpeedLayer, reverseLayer, speed;
  } forward[] = {{7.5f, 0.5f, 0, 1}, {0, 1, 0, 1}, {16, 0, 0, 1}};
  for (const auto& c : forward) {
    RideAt(c.kmh);
    EXPECT_NEAR(anim->GetLayerWeight(3), c.lowSpeedLayer, 0.01f) << c.kmh;
    EXPECT_EQ(anim->GetLayerWeight(2), c.reverseLayer) << c.kmh;
    EXPECT_EQ(anim->speed, c.speed) << c.kmh;
  }
  // Brings the bike to rest from the last row's 16 km/h before reverse is switched on.
  RideAt(0);
  world().input().PressKey("C");
  RideAt(0, 1);
  world().input().ReleaseKey("C");
  ASSERT_TRUE(bike->isReverseOn);
  // The parameter is the speed over 3, so 1.5 gives 0.5 and 6 gives 2, while the playback speed
  // stops at 1. RideAt still pushes along the bike's forward, so the reverse pose follows the
  // reverse switch and not the direction of travel.
  const struct { float kmh, parameter, speed; } reverse[] = {{1.5f, 0.5f, 0.5f}, {6, 2, 1}};
  for (const auto& c : reverse) {
    RideAt(c.kmh);
    EXPECT_EQ(anim->GetLayerWeight(2), 1) << c.kmh;
    EXPECT_EQ(anim->GetLayerWeight(3), 0) << c.kmh;
    EXPECT_NEAR(anim->GetFloat("reverseSpeed"), c.parameter, 0.01f) << c.kmh;
    EXPECT_NEAR(anim->speed, c.speed, 0.01f) << c.kmh;
  }
}

TEST_F(BikerAnimTest, APointOfInterestInRangeTakesTheRidersEye) {
  BikeManager& manager = *Find("Bike").GetComponent<BikeManager>();
  Object& poi = world().CreateObject("Poi");
  manager.poi01 = &poi;
  manager.distanceToPoi = 50;
  // One distance on each side of the 50 m limit, the near one first, so the second pass also shows
  // the eye going back to the camera point.
  for (const float metres : {30.0f, 60.0f}) {
    poi.transform.SetPosition(model->transform.Position() + Vec3(metres, 0, 0));
    Frames(1);
    const Vec3 expected =
        metres < 50 ? poi.transform.Position() : manager.camPoint->transform.Position();
    EXPECT_LT((anim->LookAtPosition() - expected).Magnitude(), 0.01f) << metres << " m";
  }
}

TEST_F(BikerAnimTest, ACrashThrowsTheRiderOffOnceWhateverTheBikeIsCalled) {
  // The fixture's bike must not have this name, or the test couldn't show that the crash works for
  // other names.
  ASSERT_NE(Find("Bike").name, "rigid_bike");
  Run(0.5f);
  EXPECT_FALSE(player->IsRagdoll) << "riding a bike of any name keeps the rider on";
  world().input().PressKey("I");
  Frames(1);
  world().input().ReleaseKey("I");
  ASSERT_TRUE(bike->crashed);
  // The crash is already set on the bike; the rider gets one more frame to react to it.
  Frames(1);
  EXPECT_TRUE(player->IsRagdoll);
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    EXPECT_TRUE(player->IsRagdoll) << "frame " << i << ": thrown once, not toggled back";
  }
  EXPECT_FALSE(player->TheVehicle);
}

}  // namespace
}  // namespace roam
