/*
 * Exercises rigid bodies by stepping a small simulated world and comparing poses, velocities and
 * sleep state with values worked out by hand. Each test builds its own PhysicsFixture, so no state
 * passes between tests, then adds colliders and bodies and advances time, either in longer
 * stretches with f.Run or one 0.02 s frame at a time. Forces and transform changes are made
 * between frames and checked after the next one, so the order of change, frame and check matters.
 * Tests about sleep first let the body settle and assert that it sleeps, since the later checks
 * mean nothing otherwise.
 */
#include "platform/physics/rigid_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "physics_fixture.h"
#include "platform/animation/animator.h"
#include "platform/animation/humanoid_clips.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/height_field_collider.h"
#include "platform/physics/plane_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/reflection.h"

namespace roam::platform {
namespace {

using testing::PhysicsFixture;

// One kind of ground for the resting test. The name becomes part of the generated test name, so it
// must be unique within the suite and hold only letters, digits or underscores.
struct GroundCase {
  const char* name;
  std::function<void(World&)> build;
};

class PhysicsRestTest : public ::testing::TestWithParam<GroundCase> {};

// Drops a box with a yaw of 30 degrees, which keeps its bottom face level, so it should land flat
// without sliding or turning. The expected height of 0.5 is half the box's edge above a surface at
// y = 0.
TEST_P(PhysicsRestTest, DroppedBoxComesToRestOnTheGround) {
  PhysicsFixture f;
  GetParam().build(f.world);
  // Off the origin on both axes, so a pull towards a collider's centre would show. On the height
  // field this point also falls inside a cell rather than on a grid line: (0.3 + 10) / 2 = 5.15
  // and (-0.2 + 10) / 2 = 4.9.
  RigidBody& box = f.DynamicBox("Box", Vec3(0.3f, 4, -0.2f));
  box.object().transform.SetEulerAngles(Vec3(0, 30, 0));
  f.Run(4);
  // A reference, not a copy, so the height check after the second run reads the new position.
  const Transform& t = box.transform();
  EXPECT_NEAR(t.Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(t.Position().x, 0.3f, 0.05f);
  EXPECT_NEAR(t.Position().z, -0.2f, 0.05f);
  EXPECT_LT(Angle(t.Rotation(), Quat::Euler(0, 30, 0)), 1.0f);
  EXPECT_LT(box.Velocity().Magnitude(), 0.05f);
  // More time for the body to fall asleep; the height is checked again because going to sleep must
  // not shift it.
  f.Run(3);
  EXPECT_TRUE(box.IsSleeping());
  EXPECT_NEAR(t.Position().y, 0.5f, 0.03f);
}

// The three grounds all have their surface at y = 0, which lets one set of expected values serve
// for them all. A new ground must keep to that height and extend around the drop point.
INSTANTIATE_TEST_SUITE_P(
    Grounds, PhysicsRestTest,
    ::testing::Values(GroundCase{"Box",
                                 [](World& w) {
                                   Object& g = w.CreateObject("Ground");
                                   // The slab is 1 m thick, so a centre at -0.5 puts its top at 0.
                                   g.transform.SetPosition(Vec3(0, -0.5f, 0));
                                   g.AddComponent<BoxCollider>().size = Vec3(50, 1, 50);
                                 }},
                      GroundCase{
                          "Plane",
                          [](World& w) { w.CreateObject("Ground").AddComponent<PlaneCollider>(); }},
                      GroundCase{"HeightField",
                                 [](World& w) {
                                   Object& g = w.CreateObject("Ground");
                                   // 11 samples 2 m apart span 10 cells, or 20 m. Starting at -10
                                   // centres the field on the origin, and 11 × 11 gives the 121
                                   // heights.
                                   g.transform.SetPosition(Vec3(-10, 0, -10));
                                   auto& field = g.AddComponent<HeightFieldCollider>();
                                   field.cellSize = 2;
                                   field.SetHeights(11, 11, std::vector<float>(121, 0.0f));
                                 }}),
    [](const ::testing::TestParamInfo<GroundCase>& p) { return std::string(p.param.name); });

// Both bodies move far in 0.02 s: the faller 0.8 m, more than its half height, and the bullet 6 m.
// Checking only end positions would take the bullet from x = 10 to 16 to 22, straight past a wall
// that spans 19.9 to 20.1.
TEST(PhysicsBodyTest, FastBodiesNeitherSinkNorTunnel) {
  PhysicsFixture f;
  f.world.CreateObject("Ground").AddComponent<PlaneCollider>();
  RigidBody& faller = f.DynamicBox("Faller", Vec3(0, 3, 0));
  faller.SetVelocity(Vec3(0, -40, 0));
  f.StaticBox("Wall", Vec3(20, 2, 0), Vec3(0.2f, 4, 4));
  RigidBody& bullet = f.DynamicBox("Bullet", Vec3(10, 2, 0), Vec3(0.1f, 0.1f, 0.1f), 0.05f);
  // Without gravity the bullet stays at y = 2, the middle of the wall, and cannot miss it by
  // dropping.
  bullet.useGravity = false;
  bullet.continuousCollision = true;
  bullet.SetVelocity(Vec3(300, 0, 0));
  f.Run(0.5f);
  // The faller needs about 0.06 s to reach the ground, so this looks well after the impact. The
  // bound allows 0.1 m of sinking; the check after two more seconds asks for a proper rest at 0.5.
  EXPECT_GT(faller.transform().Position().y, 0.4f);
  EXPECT_LT(bullet.transform().Position().x, 20.0f);
  f.Run(2);
  EXPECT_NEAR(faller.transform().Position().y, 0.5f, 0.05f);
}

TEST(PhysicsBodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected;  // m/s after one second of (continuous) or one (instant) application
    bool everyStep;
  };
  // With a push of 10 and a mass of 2, the modes that take mass into account give 10 / 2 = 5 m/s
  // and the other two give 10. A mass of 1 would make them indistinguishable.
  const Case cases[] = {
      {ForceMode::Force, 2, 5, true},
      {ForceMode::Acceleration, 2, 10, true},
      {ForceMode::Impulse, 2, 5, false},
      {ForceMode::VelocityChange, 2, 10, false},
  };
  for (const Case& c : cases) {
    PhysicsFixture f;
    RigidBody& body = f.DynamicBox("Body", Vec3(), Vec3(1, 1, 1), c.mass);
    body.useGravity = false;
    body.angularDrag = 0;
    for (int i = 0; i < 50; ++i) {
      // Continuous modes need the push in each of the 50 frames: 10 / 2 × 0.02 × 50 = 5. Instant
      // modes get it in the first frame only, and the speed must then hold for the other 49.
      if (c.everyStep || i == 0) body.AddForce(Vec3(10, 0, 0), c.mode);
      f.world.Frame(0.02f);
    }
    EXPECT_NEAR(body.Velocity().x, c.expected, 0.01f) << static_cast<int>(c.mode);
    EXPECT_NEAR(body.Velocity().y, 0, 1e-4f);
  }
}

TEST(PhysicsBodyTest, ForceAtAPointAlsoTurnsTheBody) {
  PhysicsFixture f;
  // A solid cube's inertia is mass × edge² / 6, so 6 kg and 1 m give exactly 1, and angular
  // impulse and angular velocity have the same number.
  RigidBody& body = f.DynamicBox("Body", Vec3(), Vec3(1, 1, 1), 6);  // inertia 1 about each axis
  body.useGravity = false;
  body.angularDrag = 0;
  // The impulse of 6 over a mass of 6 gives 1 m/s along z, wherever it is applied; the offset from
  // the centre adds only the spin.
  body.AddForceAtPosition(Vec3(0, 0, 6), Vec3(1, 0, 0), ForceMode::Impulse);
  f.world.Frame(0.02f);
  EXPECT_NEAR(body.Velocity().z, 1, 1e-3f);
  // Torque r × J = (1, 0, 0) × (0, 0, 6) = (0, -6, 0), over inertia 1.
  EXPECT_NEAR(body.AngularVelocity().y, -6, 0.01f);
  // Taken after the frame, because the body has moved by then. At 2 m along x the spin adds (0,
  // -6, 0) × (2, 0, 0) = (0, 0, 12), so the point moves at about 13 m/s along z.
  const Vec3 centre = body.WorldCenterOfMass();
  const Vec3 expected = body.Velocity() + Cross(body.AngularVelocity(), Vec3(2, 0, 0));
  const Vec3 point = body.GetPointVelocity(centre + Vec3(2, 0, 0));
  EXPECT_NEAR(point.z, expected.z, 1e-4f);

  // The body has turned only about y, so its own y axis still matches the world's, and +6 over
  // inertia 1 cancels the spin of -6.
  body.AddRelativeTorque(Vec3(0, 6, 0), ForceMode::Impulse);
  f.world.Frame(0.02f);
  EXPECT_NEAR(body.AngularVelocity().y, 0, 0.01f);
}

TEST(PhysicsBodyTest, CentreOfMassMovesWithOrWithoutTheInertiaTensor) {
  PhysicsFixture f;
  RigidBody& body = f.DynamicBox("Body", Vec3(0, 5, 0), Vec3(1, 1, 1), 6);
  f.world.Frame(0.02f);
  EXPECT_NEAR(body.InertiaTensor().x, 1.0f, 0.02f);
  EXPECT_NEAR(body.CenterOfMass().y, 0, 1e-5f);

  body.SetCenterOfMass(Vec3(0, -0.5f, 0));
  // Parallel axis theorem: moving the centre by 0.5 m along y adds mass × 0.5² = 1.5 about x,
  // making 2.5, and nothing about y.
  EXPECT_NEAR(body.InertiaTensor().x, 1.0f + 6 * 0.25f, 0.03f);
  EXPECT_NEAR(body.InertiaTensor().y, 1.0f, 0.02f);
  EXPECT_NEAR(body.WorldCenterOfMass().y, body.transform().Position().y - 0.5f, 1e-4f);

  body.ResetCenterOfMass();
  body.ResetInertiaTensor();
  f.world.Frame(0.02f);
  // Passing true moves the centre but leaves the tensor alone, so x stays at 1 instead of rising
  // to 2.5. The resets above undo the first shift, which would otherwise hide the difference.
  body.SetCenterOfMass(Vec3(0, -0.5f, 0), true);
  EXPECT_NEAR(body.InertiaTensor().x, 1.0f, 0.02f);
  // The object does not jump when its centre of mass moves.
  const Vec3 before = body.transform().Position();
  // Gravity is on and the body is in free fall, so only x can be compared across this frame.
  f.world.Frame(0.02f);
  EXPECT_NEAR(body.transform().Position().x, before.x, 1e-4f);
}

TEST(PhysicsBodyTest, KinematicBodiesFollowTheirTransformAndAreNotPushed) {
  PhysicsFixture f;
  f.Ground();
  // Its top is at 1 + 0.25 = 1.25, which puts the 1 m box resting on it at 1.75.
  RigidBody& platform = f.DynamicBox("Platform", Vec3(0, 1, 0), Vec3(4, 0.5f, 4), 10);
  platform.isKinematic = true;
  RigidBody& heavy = f.DynamicBox("Heavy", Vec3(0, 3, 0), Vec3(1, 1, 1), 1000);
  // A hundred times the platform's mass and aimed at its side: the gap of 3.5 m closes in under
  // 0.2 s, so the hit falls well within the run.
  RigidBody& ram = f.DynamicBox("Ram", Vec3(-6, 1, 0), Vec3(1, 1, 1), 1000);
  ram.useGravity = false;
  ram.SetVelocity(Vec3(20, 0, 0));
  f.Run(2);
  EXPECT_NEAR(platform.transform().Position().x, 0, 1e-5f);
  EXPECT_NEAR(platform.transform().Position().y, 1, 1e-5f);
  EXPECT_NEAR(heavy.transform().Position().y, 1.75f, 0.05f);  // resting on the platform

  // Moving the kinematic body's transform carries what rests on it and shoves what is in
  // the way.
  RigidBody& crate = f.DynamicBox("Crate", Vec3(3, 0.5f, 0));
  for (int i = 0; i < 50; ++i) {
    // An absolute position for each frame, ending at 0.04 × 50 = 2. The body's velocity has to
    // come from this movement: 0.04 m in 0.02 s is 2 m/s.
    platform.transform().SetPosition(Vec3(0.04f * static_cast<float>(i + 1), 1, 0));
    f.world.Frame(0.02f);
  }
  EXPECT_NEAR(platform.transform().Position().x, 2, 1e-4f);
  EXPECT_NEAR(platform.Velocity().x, 2, 0.05f);
  // The platform's leading edge goes from x = 2 to 4, while the crate's near face starts at 2.5,
  // so the crate's centre must end near 4.5 or beyond. The bound is loose but cannot be met
  // without a push.
  EXPECT_GT(crate.transform().Position().x, 3.5f);
}

TEST(PhysicsBodyTest, GameChangesWakeASleepingBody) {
  PhysicsFixture f;
  f.Ground();
  RigidBody& box = f.DynamicBox("Box", Vec3(0, 0.5f, 0));
  f.Run(4);
  ASSERT_TRUE(box.IsSleeping());

  box.SetVelocity(Vec3(0, 5, 0));
  f.world.Frame(0.02f);
  EXPECT_FALSE(box.IsSleeping());
  // One frame at 5 m/s lifts the box by about 0.1 m, less a few millimetres for gravity, to
  // roughly 0.596.
  EXPECT_GT(box.transform().Position().y, 0.55f);
  f.Run(5);
  ASSERT_TRUE(box.IsSleeping());

  box.AddForce(Vec3(0, 0, 200));
  f.world.Frame(0.02f);
  EXPECT_GT(box.Velocity().z, 0.1f);
  f.Run(5);
  ASSERT_TRUE(box.IsSleeping());

  // Placing it elsewhere wakes it, and it falls from there; it keeps no velocity because
  // it had none.
  box.transform().SetPosition(Vec3(5, 3, 5));
  f.world.Frame(0.02f);
  EXPECT_FALSE(box.IsSleeping());
  f.Run(2);
  EXPECT_NEAR(box.transform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box.transform().Position().x, 5, 0.05f);
}

// A body asleep is not looked at until something tells: every way game code can change it
// must reach the simulation at the next step.
TEST(PhysicsBodyTest, ABodyAsleepStillFollowsEveryChange) {
  struct Case {
    const char* name;
    std::function<void(Object& parent, RigidBody& body)> change;
    bool wakes;
    float height;  // of the body after the step
    float top;     // where a ray straight down 1.2 m beside its centre meets something
  };
  // The ray falls at x = 1.2, beyond the box's own edge at 0.5, so it normally meets the ground at
  // 0. Growing the box to 3 m moves that edge to 1.5, and the added side collider covers 0.95 to
  // 1.45; either way the ray meets a top at y = 1. These two collider changes must reach queries
  // without waking the body.
  const Case cases[] = {
      {"mass", [](Object&, RigidBody& body) { body.mass = 5; }, true, 0.5f, 0},
      {"mass set by name",
       [](Object&, RigidBody& body) {
         std::string error;
         // A failed ASSERT returns from this lambda only; the test then carries on with its checks
         // for the case.
         ASSERT_TRUE(Describe(body).FindProperty("mass")->set(5.0f, error)) << error;
       },
       true, 0.5f, 0},
      {"made kinematic", [](Object&, RigidBody& body) { body.isKinematic = true; }, true, 0.5f, 0},
      {"gravity off", [](Object&, RigidBody& body) { body.useGravity = false; }, true, 0.5f, 0},
      {"frozen",
       [](Object&, RigidBody& body) { body.constraints = RigidBodyConstraints::FreezeAll; }, true,
       0.5f, 0},
      {"its parent moved",
       [](Object& parent, RigidBody&) { parent.transform.SetPosition(Vec3(0, 3, 0)); }, true, 3.5f,
       0},
      {"its collider grown",
       [](Object&, RigidBody& body) {
         body.object().GetComponent<BoxCollider>()->size = Vec3(3, 1, 3);
       },
       false, 0.5f, 1},
      {"a collider added below it",
       [](Object&, RigidBody& body) {
         Object& side = body.world().CreateObject("Side", &body.object());
         side.transform.SetLocalPosition(Vec3(1.2f, 0, 0));
         side.AddComponent<BoxCollider>().size = Vec3(0.5f, 1, 0.5f);
       },
       false, 0.5f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture f;
    f.Ground();
    Object& parent = f.world.CreateObject("Parent");
    RigidBody& box = f.DynamicBox("Box", Vec3(0, 0.5f, 0));
    // Parented before the run, so that the box falls asleep as a child. Moving the parent up by 3
    // then takes it from 0.5 to 3.5, and one frame of falling stays within the tolerance.
    box.transform().SetParent(&parent);
    f.Run(4);
    ASSERT_TRUE(box.IsSleeping());

    c.change(parent, box);
    f.world.Frame(0.02f);
    EXPECT_EQ(box.IsSleeping(), !c.wakes);
    EXPECT_NEAR(box.transform().Position().y, c.height, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(f.physics.Raycast(Vec3(1.2f, 10, 0), Vec3::Down(), hit, 20));
    EXPECT_NEAR(hit.point.y, c.top, 0.01f);
  }
}

// Asleep and left alone, a body's object is not written to, and drawing shows it still.
TEST(PhysicsBodyTest, ABodyAsleepIsNotWrittenBack) {
  PhysicsFixture f;
  f.Ground();
  RigidBody& box = f.DynamicBox("Box", Vec3(0, 2, 0));
  box.interpolate = true;
  f.Run(4);
  ASSERT_TRUE(box.IsSleeping());
  // Writing the same pose again would leave the position equal, so the test compares the
  // transform's version instead.
  const std::uint64_t version = box.transform().Version();
  f.Run(1);
  EXPECT_EQ(box.transform().Version(), version);
  Vec3 before, after;
  Quat turnedBefore, turnedAfter;
  // The two ends of the interpolation range must be exactly equal, and equal to the object's
  // position, so nothing drawn between them can jitter.
  box.InterpolatedPose(0, before, turnedBefore);
  box.InterpolatedPose(1, after, turnedAfter);
  EXPECT_EQ(before, after);
  EXPECT_EQ(before, box.transform().Position());
  EXPECT_EQ(box.Velocity(), Vec3());
}

TEST(PhysicsBodyTest, ConstraintsFreezeWorldAxes) {
  PhysicsFixture f;
  f.Ground();
  RigidBody& body = f.DynamicBox("Body", Vec3(0, 3, 0));
  body.constraints = RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezeRotation;
  // The impulse acts 0.5 m above the centre, so without the rotation freeze it would tip the box
  // about z as well as push it along x. The frozen y also has to withstand gravity, which would
  // otherwise drop the box by about 1.2 m in this run.
  body.AddForceAtPosition(Vec3(50, 0, 0), Vec3(0, 3.5f, 0), ForceMode::Impulse);
  f.Run(0.5f);
  EXPECT_NEAR(body.transform().Position().y, 3, 1e-4f);
  EXPECT_GT(body.transform().Position().x, 1.0f);
  EXPECT_LT(Angle(body.transform().Rotation(), Quat::Identity()), 0.01f);
}

TEST(PhysicsBodyTest, ChildrenOfABodyFollowAndTheirCollidersJoinIt) {
  PhysicsFixture f;
  f.Ground();
  RigidBody& body = f.DynamicBox("Body", Vec3(0, 3, 0), Vec3(1, 1, 1), 2);
  // The leg gets a collider but no RigidBody of its own, so its sphere counts towards the parent's
  // body.
  Object& leg = f.world.CreateObject("Leg", &body.object());
  leg.transform.SetLocalPosition(Vec3(0, -1, 0));
  leg.AddComponent<SphereCollider>().radius = 0.25f;
  Object& marker = f.world.CreateObject("Marker", &leg);
  marker.transform.SetLocalPosition(Vec3(0, -0.25f, 0));
  f.Run(4);
  // The sphere under the box carries it: the box rests 1.25 m up, balanced on it or tipped
  // over beside it, but never lower than its own half height.
  EXPECT_GT(body.transform().Position().y, 0.45f);
  // Compared through the body's transform, so it holds whether the box balanced or tipped. The
  // offset is the leg's -1 plus the marker's -0.25.
  EXPECT_NEAR(
      Distance(marker.transform.Position(), body.transform().TransformPoint(Vec3(0, -1.25f, 0))), 0,
      1e-4f);
  EXPECT_LT(body.CenterOfMass().y, 0);  // the sphere's volume pulls the centre down
}

TEST(PhysicsBodyTest, LayersThatDoNotMeetPassThroughEvenAfterALayerChange) {
  PhysicsFixture f;
  // Layer 11 ignores layer 0, the ground's, while layer 10 is left to collide; the parked box can
  // thus start solid and later change sides.
  f.physics.SetLayerCollision(11, 0, false);
  f.Ground();
  RigidBody& parked = f.DynamicBox("Parked", Vec3(-3, 0.5f, 0));
  parked.object().SetLayer(10);
  RigidBody& ghost = f.DynamicBox("Ghost", Vec3(3, 2, 0));
  ghost.object().SetLayer(11);
  f.Run(1);
  EXPECT_LT(ghost.transform().Position().y, -1.0f);
  EXPECT_NEAR(parked.transform().Position().y, 0.5f, 0.03f);

  parked.object().SetLayer(11);  // the player gets in
  // The box may have gone to sleep during the first run. It is woken explicitly, so this test does
  // not show that a layer change alone would wake it.
  parked.WakeUp();
  f.Run(1);
  EXPECT_LT(parked.transform().Position().y, -1.0f);
}

TEST(PhysicsBodyTest, SameWorldAndInputsGiveTheSameResult) {
  // Each call builds a fresh world. The uneven offsets, with x cycling through 0, 0.3 and 0.6, and
  // the differing torques make the boxes collide in a tangle, where a small difference in solving
  // order would grow.
  auto run = [] {
    PhysicsFixture f;
    f.Ground();
    std::vector<RigidBody*> boxes;
    for (int i = 0; i < 12; ++i) {
      boxes.push_back(
          &f.DynamicBox("Box" + std::to_string(i),
                        Vec3(0.3f * static_cast<float>(i % 3), 1 + 1.1f * static_cast<float>(i),
                             0.1f * static_cast<float>(i % 2))));
      boxes.back()->AddTorque(Vec3(0.5f, 0, 0.2f * static_cast<float>(i)), ForceMode::Impulse);
    }
    f.Run(3);
    std::vector<float> state;
    for (RigidBody* b : boxes) {
      const Vec3 p = b->transform().Position();
      const Quat q = b->transform().Rotation();
      state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return state;
  };
  // Exact float equality on purpose: a tolerance would hide the divergence this test looks for.
  EXPECT_EQ(run(), run());
}

// The world poses of some bodies' objects as game code left them for the coming step.
class PoseBeforeStep : public Component {
  ROAM_COMPONENT(PoseBeforeStep)
 public:
  std::vector<RigidBody*> bodies;
  // Entry i belongs to bodies[i]. The list is refilled at each step, so it holds the poses of the
  // latest one.
  std::vector<std::pair<Vec3, Quat>> posed;
  void OnPhysicsStep() override {
    posed.clear();
    for (RigidBody* body : bodies) {
      posed.emplace_back(body->transform().Position(), body->transform().Rotation());
    }
  }
};

// A ragdoll on an animated humanoid: a kinematic body on each bone rides with the bone
// the animator poses; once the bodies are dynamic and the animator is off, physics moves
// the bones.
TEST(RigidBodyTest, KinematicBodiesOnBonesFollowTheAnimationAndFallAsARagdoll) {
  PhysicsFixture f;
  f.Ground();
  HumanoidRig rig;
  HumanoidClips clips(rig);
  Object& model = f.world.CreateObject("Model");
  rig.Build(f.world, model);
  auto& animator = model.AddComponent<Animator>();
  auto controller = std::make_shared<AnimatorController>();
  controller->AddFloat("Speed", 0.45f);
  clips.AddLocomotion(controller->AddLayer("Base"));
  animator.SetController(controller);
  std::vector<RigidBody*> bodies;
  for (HumanBone bone : {HumanBone::Hips, HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg,
                         HumanBone::RightLowerLeg, HumanBone::LeftLowerArm}) {
    Object& o = animator.GetBoneTransform(bone)->object();
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = 0.06f;
    capsule.height = 0.3f;
    // Half the height downwards, so the capsule hangs from the joint with its upper end at the
    // bone's origin.
    capsule.center = Vec3(0, -0.15f, 0);
    auto& body = o.AddComponent<RigidBody>();
    body.isKinematic = true;
    body.interpolate = true;  // so InterpolatedPose tells the pose the step used
    bodies.push_back(&body);
  }

  auto& before = model.AddComponent<PoseBeforeStep>();
  before.bodies = bodies;
  for (int frame = 0; frame < 40; ++frame) {
    f.world.Frame(0.02f);  // the step takes the bones' last pose, then the clip moves on
    // Shows that the callback ran, and guards the indexing below.
    ASSERT_EQ(before.posed.size(), bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      SCOPED_TRACE(bodies[i]->object().name + " frame " + std::to_string(frame));
      Vec3 position;
      Quat rotation;
      // The bone's transform has already moved on to the next clip pose, so the step's result is
      // read from the body and compared with the pose recorded before that step.
      bodies[i]->InterpolatedPose(1, position, rotation);
      EXPECT_LT(Distance(position, before.posed[i].first), 1e-5f);
      EXPECT_LT(Angle(rotation, before.posed[i].second), 0.01f);
      Vec3 min, max;
      ASSERT_TRUE(bodies[i]->object().GetComponent<CapsuleCollider>()->GetBounds(min, max));
      // A capsule is symmetric about its centre, so the middle of its bounds is that centre at any
      // rotation: the bone's position plus the rotated local offset.
      EXPECT_LT(Distance((min + max) * 0.5f,
                         before.posed[i].first + before.posed[i].second * Vec3(0, -0.15f, 0)),
                1e-4f);
    }
  }
  // The legs did swing: the clip, not the rest pose, placed the bodies.
  EXPECT_GT(Angle(bodies[2]->transform().LocalRotation(), Quat::Identity()), 1.0f);

  // The animator goes off before the run, since it would otherwise keep posing the bones the
  // dynamic bodies are meant to move. The hips' height is also read beforehand, as the level to
  // fall from.
  animator.SetEnabled(false);
  for (RigidBody* body : bodies) body->isKinematic = false;
  const float standing = bodies[0]->transform().Position().y;
  f.Run(1);
  EXPECT_LT(bodies[0]->transform().Position().y, standing - 0.5f);
}

}  // namespace
}  // namespace roam::platform
