#include "characters/player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "character_fixture.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

TEST_F(CharacterWorld, StandsOnTheGroundWithItsModel) {
  Run(1);
  EXPECT_TRUE(player->IsGrounded);
  EXPECT_NEAR(playerObject->transform.Position().y, 1, 0.05f);
  EXPECT_EQ(player->TheModel.Get(), &model->object());
  EXPECT_EQ(model->object().transform.Parent(), player->ModelHolder.Get());
}

// The speed the root is driven to each step, before the ground's drag takes its share.
float DrivenSpeed(RigidBody& body, float dt) {
  Vec3 v = body.Velocity();
  v.y = 0;
  return v.Magnitude() * (1 + body.drag * dt);
}

TEST_F(CharacterWorld, DiagonalInputIsNotNormalisedAndTheAirGivesAFifth) {
  struct Case {
    const char* what;
    bool run;
    float height;
    float expected;
  };
  const Case cases[] = {
      {"walking diagonal", false, 1, 10 * std::sqrt(2.0f)},
      {"running diagonal", true, 1, 30 * std::sqrt(2.0f)},
      {"airborne diagonal", false, 200, 2 * std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    playerObject->transform.SetPosition(Vec3(0, c.height, 0));
    Body().SetVelocity(Vec3::Zero());
    world.input().SetAxisOverride("Horizontal", 1);
    world.input().SetAxisOverride("Vertical", 1);
    if (c.run) world.input().PressKey("LeftShift");
    Run(1.5f);
    EXPECT_NEAR(DrivenSpeed(Body(), kDt), c.expected, 0.02f * c.expected);
    world.input().ReleaseKey("LeftShift");
  }
}

}  // namespace
}  // namespace roam::testing

namespace roam::testing {
namespace {

using namespace roam::platform;

TEST_F(CharacterWorld, RagdollKeyDropsTheBodyAndItGetsUpAfterResting) {
  Run(0.5f);
  PressKey("G");
  EXPECT_TRUE(player->IsRagdoll);
  Run(0.1f);
  EXPECT_TRUE(player->WasRagdolled);
  EXPECT_EQ(model->object().transform.Parent(), nullptr);
  auto* hipsBody = model->Hips->GetComponent<RigidBody>();
  EXPECT_FALSE(hipsBody->isKinematic);
  // The body comes to rest on the ground, the root hovering 5 m above it.
  float restingHips = 0;
  const float upAt = RunUntil(10, [&] {
    if (player->IsRagdoll) restingHips = model->Hips->transform.Position().y;
    return !player->IsRagdoll;
  });
  ASSERT_GT(upAt, 0);
  EXPECT_LT(restingHips, 0.5f);
  EXPECT_TRUE(player->WasRagdolled);
  Run(0.1f);
  EXPECT_EQ(model->object().transform.Parent(), player->ModelHolder.Get());
  EXPECT_TRUE(hipsBody->isKinematic);
  // The hips are back on the model, wherever the ragdoll left them.
  EXPECT_NEAR(model->Hips->transform.LocalPosition().x, 0, 0.05f);
  EXPECT_NEAR(model->Hips->transform.LocalPosition().z, 0, 0.05f);
  // The get-up clip's event ends the recovery.
  EXPECT_GT(RunUntil(3, [&] { return !player->WasRagdolled; }), 0);
}

}  // namespace
}  // namespace roam::testing
