#include "characters/player.h"

#include <gtest/gtest.h>

#include <algorithm>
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
      // Swimming (below the sea and the ground, where the ground ray finds nothing) makes
      // up for the air's fifth: walking pace.
      {"swimming diagonal", false, -10, 10 * std::sqrt(2.0f)},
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

namespace roam::testing {
namespace {

using namespace roam::platform;

TEST_F(CharacterWorld, AFastBodyKnocksThePlayerDownWithoutHurting) {
  struct Case {
    float speed;
    float mass;
    bool knocked;
  };
  // A light body slows down as it hits: its speed counts as it came in.
  for (const Case c :
       {Case{3, 500, false}, Case{5, 500, false}, Case{8, 1, true}, Case{6, 500, true}}) {
    SCOPED_TRACE(c.speed);
    Run(0.3f);
    Slider(Vec3(0, 0.6f, 3), Vec3(0, 0, -c.speed)).mass = c.mass;
    EXPECT_EQ(RunUntil(1.5f, [&] { return player->IsRagdoll; }) > 0, c.knocked);
    EXPECT_EQ(player->Health, 100);
    EXPECT_EQ(world.log().Contains("Bomb"), c.knocked);
    world.log().Clear();
    world.Remove(*world.Find("Slider"));
    playerObject->transform.SetPosition(Vec3(0, 1, 0));
    player->IsRagdoll = false;
  }
}

TEST_F(CharacterWorld, WalkingIntoAStillBodyDoesNotKnockThePlayerDown) {
  Run(0.3f);
  Slider(Vec3(0, 0.6f, 3), Vec3::Zero()).mass = 5000;
  world.input().SetAxisOverride("Vertical", 1);
  Run(1);
  EXPECT_FALSE(player->IsRagdoll);
}

// A low ledge under the step window is climbed; the same ledge tagged as a building, or the
// ground itself, is not.
TEST_F(CharacterWorld, StepsUpLowLedgesButNotBuildings) {
  for (const char* tag : {"", "Building"}) {
    SCOPED_TRACE(tag);
    playerObject->transform.SetPosition(Vec3(0, 1, 0));
    Run(0.5f);
    Object& ledge = world.CreateObject("Ledge");
    ledge.tag = tag;
    ledge.transform.SetPosition(Vec3(0, 0.2f, 4));
    ledge.AddComponent<BoxCollider>().size = Vec3(4, 0.4f, 6);
    world.input().SetAxisOverride("Vertical", 0.3f);
    Run(2);
    world.input().SetAxisOverride("Vertical", 0);
    const Vec3 p = playerObject->transform.Position();
    if (*tag == 0) {
      EXPECT_GT(p.z, 1.5f);
      EXPECT_NEAR(p.y, 1.4f, 0.1f);  // standing on top of the ledge
    } else {
      EXPECT_LT(p.z, 1.5f);
      EXPECT_NEAR(p.y, 1, 0.05f);
    }
    world.Remove(ledge);
    Run(0.1f);
  }
}

TEST_F(CharacterWorld, JumpLiftsThePlayerAndTellsTheModel) {
  Run(0.5f);
  world.input().PressButton("Jump");
  Run(0.04f);
  world.input().ReleaseButton("Jump");
  EXPECT_TRUE(model->Animator()->GetBool("Jump"));
  float highest = 0;
  RunUntil(1, [&] {
    highest = std::max(highest, playerObject->transform.Position().y);
    return false;
  });
  EXPECT_GT(highest, 1.5f);
  EXPECT_TRUE(player->IsGrounded);
  // The jump clip's event has cleared it by the landing.
  EXPECT_FALSE(model->Animator()->GetBool("Jump"));
}

// Dead, the player reads no input: it neither walks nor jumps, and a ragdoll stays down.
TEST_F(CharacterWorld, ADeadPlayerReadsNoInputAndStaysDown) {
  Run(0.3f);
  player->Health = 0;
  world.input().SetAxisOverride("Vertical", 1);
  Run(1);
  EXPECT_TRUE(player->IsDead);
  EXPECT_LT(Speed(), 0.1f);
  EXPECT_EQ(player->V, 0);
  // Its model goes limp without a ragdoll of the player's own.
  EXPECT_FALSE(player->IsRagdoll);
  EXPECT_FALSE(model->Animator()->Enabled());
  PressKey("G");
  EXPECT_TRUE(player->IsRagdoll);
  Run(6);
  EXPECT_TRUE(player->IsRagdoll);
}

TEST_F(CharacterWorld, ARestingRagdollGetsUpOneSecondAfterItFirstRests) {
  PhysicsWorld::Of(world).SetGravity(Vec3::Zero());
  player->gravity = 0;
  Run(0.3f);
  PressKey("G");
  Run(0.04f);
  ASSERT_GT(player->GetUpTimestamp, 0);
  const float armedAt = player->GetUpTimestamp - 1;
  const float upAt = RunUntil(3, [&] { return !player->IsRagdoll; });
  ASSERT_GT(upAt, 0);
  const auto now = static_cast<float>(world.Time());
  EXPECT_GT(now - armedAt, 1);
  EXPECT_LT(now - armedAt, 1 + 2 * kDt);
  EXPECT_TRUE(world.log().Contains("Passed"));
  EXPECT_GT(player->RagdollTimestamp, now);
}

TEST_F(CharacterWorld, ARagdollThatKeepsSlidingNeverGetsUp) {
  PhysicsWorld::Of(world).SetGravity(Vec3::Zero());
  player->gravity = 0;
  Run(0.3f);
  PressKey("G");
  Run(0.02f);
  // Weightless, the whole body drifts at 0.2 m/s.
  for (RigidBody* bone : model->object().GetComponentsInChildren<RigidBody>()) {
    bone->drag = 0;
    bone->SetVelocity(Vec3(0.2f, 0, 0));
  }
  Run(4);
  EXPECT_TRUE(player->IsRagdoll);
  EXPECT_NEAR(player->BodySpeed, 0.2f, 0.02f);
  // Once it rests, the timer armed at its first resting frame has long run out.
  for (RigidBody* bone : model->object().GetComponentsInChildren<RigidBody>()) {
    bone->SetVelocity(Vec3::Zero());
  }
  EXPECT_GT(RunUntil(0.1f, [&] { return !player->IsRagdoll; }), 0);
}

}  // namespace
}  // namespace roam::testing

namespace roam::testing {
namespace {

using namespace roam::platform;

// A long frame runs three physics steps; the press still gives one step of jump force.
TEST_F(CharacterWorld, ALongFrameJumpsOnce) {
  Run(0.5f);
  world.input().PressButton("Jump");
  world.Frame(0.06f);
  world.input().ReleaseButton("Jump");
  const float oneStep = player->JumpForce * world.FixedDeltaTime() / Body().mass;
  EXPECT_GT(Body().Velocity().y, 0.5f * oneStep);
  EXPECT_LT(Body().Velocity().y, oneStep);
}

}  // namespace
}  // namespace roam::testing
