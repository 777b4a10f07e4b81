/*
 * Checks where things are drawn, which can differ from where the simulation holds them. The first
 * test lets bodies fall under fixed physics steps with shorter frames, and compares the matrix
 * from DrawMatrix with each object's own transform: for a body that asks for interpolation, a
 * child hanging from it and a body that does not ask. The second poses part of a humanoid skeleton
 * and looks for the limbs that FigureOf derives from it. It needs no physics, so it uses a bare
 * world without the engine services that the fixture installs.
 */
#include "app/window/draw_pose.h"

#include <gtest/gtest.h>

#include "app/window/character_figure.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/world.h"

namespace roam {
namespace {

using namespace roam::platform;

// glm stores matrices by column, so m[3] is the fourth column, which holds the translation.
Vec3 Where(const glm::mat4& m) {
  return {m[3][0], m[3][1], m[3][2]};
}

struct DrawPoseTest : ::testing::Test {
  DrawPoseTest() { InstallEngineServices(world); }
  World world;
};

TEST_F(DrawPoseTest, InterpolatedBodiesAndWhatHangsFromThemAreDrawnBetweenTheirLastTwoSteps) {
  Object& ball = world.CreateObject("Ball");
  ball.transform.SetPosition(Vec3(0, 100, 0));
  ball.AddComponent<SphereCollider>();
  auto& body = ball.AddComponent<RigidBody>();
  body.interpolate = true;
  // The lamp has no body of its own, so its smooth motion can come only from the ball above it.
  Object& lamp = world.CreateObject("Lamp", &ball);
  lamp.transform.SetLocalPosition(Vec3(1, 0, 0));
  Object& plain = world.CreateObject("Plain");
  plain.transform.SetPosition(Vec3(0, 100, 0));
  plain.AddComponent<SphereCollider>();
  plain.AddComponent<RigidBody>();

  // Frames of 1/60 s against 0.02 s steps leave the clock between steps most frames.
  int between = 0;
  for (int frame = 0; frame < 30; ++frame) {
    world.Frame(1.0f / 60);
    // Interpolation needs two steps with different positions; before that, drawn and latest would
    // be equal and the check below would fail.
    if (world.GetService<PhysicsWorld>().StepCount() < 2) continue;  // not falling yet
    const float alpha = world.GetService<PhysicsWorld>().InterpolationAlpha();
    const Vec3 latest = ball.transform.Position();
    const glm::mat4 drawn = DrawMatrix(ball, PoseMatrix(latest, Quat::Identity()), alpha);
    const glm::mat4 lampDrawn =
        DrawMatrix(lamp, PoseMatrix(lamp.transform.Position(), Quat::Identity()), alpha);
    // The lamp keeps its place on the ball as drawn.
    EXPECT_NEAR(Where(lampDrawn).x - Where(drawn).x, 1, 1e-4f);
    EXPECT_NEAR(Where(lampDrawn).y, Where(drawn).y, 1e-4f);
    // Close to 1 the drawn place is practically that of the last step, so "strictly above" could
    // fail by rounding and nearness is checked instead.
    if (alpha < 0.99f) {
      ++between;
      // Falling: drawn above where the last step left it.
      EXPECT_GT(Where(drawn).y, latest.y);
    } else {
      EXPECT_NEAR(Where(drawn).y, latest.y, 1e-5f);
    }
    const glm::mat4 plainDrawn =
        DrawMatrix(plain, PoseMatrix(plain.transform.Position(), Quat::Identity()), alpha);
    // Exact equality is meant: without interpolation the pose passed in must come through
    // unchanged.
    EXPECT_EQ(Where(plainDrawn).y, plain.transform.Position().y) << "no interpolation asked";
  }
  // Makes sure the branch for frames between steps really ran, and not just a few times.
  EXPECT_GT(between, 10);

  // Put somewhere by game code between steps, it is drawn where it was put.
  ball.transform.SetPosition(Vec3(50, 10, 0));
  // An alpha of 0.5 would draw the ball halfway back to its old place if the move were blended
  // like a physics step.
  const glm::mat4 placed = DrawMatrix(ball, PoseMatrix(Vec3(50, 10, 0), Quat::Identity()), 0.5f);
  EXPECT_EQ(Where(placed).x, 50);
}

TEST(CharacterFigureTest, LimbsRunBetweenTheBonesAsTheyArePosed) {
  World world;
  Object& model = world.CreateObject("Model");
  auto& animator = model.AddComponent<Animator>();
  EXPECT_TRUE(FigureOf(animator).empty()) << "no hips: not a humanoid";
  // Names the object after the bone and hangs it under its parent. Nothing is assigned to the
  // animator, so the figure has to be found from the hierarchy alone.
  auto bone = [&](HumanBone which, Object& parent, Vec3 local) -> Object& {
    Object& o = world.CreateObject(std::string(HumanBoneName(which)), &parent);
    o.transform.SetLocalPosition(local);
    return o;
  };
  Object& hips = bone(HumanBone::Hips, model, Vec3(0, 1, 0));
  // The inner call makes the upper leg first and serves as the knee's parent. From hips at height
  // 1 the knee comes to 1 - 0.45 = 0.55 and the foot to 0.1.
  Object& knee = bone(HumanBone::LeftLowerLeg,
                      bone(HumanBone::LeftUpperLeg, hips, Vec3(-0.1f, 0, 0)), Vec3(0, -0.45f, 0));
  bone(HumanBone::LeftFoot, knee, Vec3(0, -0.45f, 0));
  Object& spine = bone(HumanBone::Spine, hips, Vec3(0, 0.2f, 0));
  bone(HumanBone::Head, bone(HumanBone::Neck, spine, Vec3(0, 0.4f, 0)), Vec3(0, 0.1f, 0));

  // Builds the figure afresh on each call, so it sees the pose of that moment. It compares the far
  // end of a limb and says nothing about where the limb begins.
  auto limbTo = [&](Vec3 end) {
    for (const Limb& limb : FigureOf(animator)) {
      if ((limb.to - end).Magnitude() < 1e-4f) return true;
    }
    return false;
  };
  EXPECT_TRUE(limbTo(Vec3(-0.1f, 0.1f, 0))) << "upper leg to the foot's parent";
  EXPECT_TRUE(limbTo(Vec3(-0.1f, 0.55f, 0))) << "a knee";
  // The neck is at 1 + 0.2 + 0.4 = 1.6, and its limb has to reach it from the nearest bone that
  // exists.
  EXPECT_TRUE(limbTo(Vec3(0, 1.6f, 0))) << "the neck, with Chest and UpperChest missing";

  // Kick: the foot's limb follows the bone.
  knee.transform.SetLocalRotation(Quat::Euler(-90, 0, 0));
  // The turn of -90 degrees about x swings the foot from below the knee to level with it, at
  // (-0.1, 0.55, 0.45). The next check makes sure no limb is left behind at the old place.
  EXPECT_TRUE(limbTo(knee.transform.Position() + knee.transform.Rotation() * Vec3(0, -0.45f, 0)));
  EXPECT_FALSE(limbTo(Vec3(-0.1f, 0.1f, 0)));
}

}  // namespace
}  // namespace roam
