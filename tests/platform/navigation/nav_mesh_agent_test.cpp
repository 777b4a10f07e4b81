/*
 * Runs an agent frame by frame over a floor divided by a wall and checks how it moves, turns,
 * brakes and plans again. A test builds the mesh first, then makes an agent and gives it a
 * destination, and after that advances the world in steps of 0.02 s. Planning results are mostly
 * read straight after the call, motion after frames have run. One test lets a Walker component
 * lead instead, so that the agent steers while its parent object does the walking.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "navigation_fixture.h"
#include "platform/math/mathf.h"
#include "platform/scene/reflection.h"

namespace roam::platform::testing {
namespace {

// Yaw is measured from +z toward +x, hence x before z in atan2, and height plays no part. Wrapping
// keeps it in the range of Euler angles: a target straight along -x gives -90, which becomes 270.
float YawToward(Vec3 from, Vec3 to) {
  return Repeat(std::atan2(to.x - from.x, to.z - from.z) * kRad2Deg, 360.0f);
}

// Walks its own root the way a character does: puts the agent (on a child) back at the
// root each frame, hands it the destination, copies the agent object's yaw onto the root
// and walks forward along it.
class Walker : public Component {
  ROAM_COMPONENT(Walker)
 public:
  // Not owned, and dereferenced without a check, so it must be set before the first frame runs.
  NavMeshAgent* agent = nullptr;
  Vec3 target;
  float walkSpeed = 3;

  void OnFrame() override {
    // This comes before SetDestination so that the path is planned from where the root really
    // stands, not from where the agent moved itself last frame.
    agent->transform().SetPosition(transform().Position());
    agent->SetDestination(target);
    // Measured across the ground, so a height difference cannot keep the walker going once it is
    // within half a metre.
    if (Distance(Flat(transform().Position()), Flat(target)) < 0.5f) return;
    // The yaw must be copied before the step below, because Forward follows the new rotation. At 3
    // m/s and 0.02 s the step is 0.06 m.
    transform().SetEulerAngles({0, agent->transform().EulerAngles().y, 0});
    transform().SetPosition(transform().Position() +
                            transform().Forward() * walkSpeed * world().DeltaTime());
  }

 private:
  static Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
};

TEST_F(NavigationTest, AgentWalksRoundTheWallAndStopsAtTheDestination) {
  Navigation(FloorWithWall());
  NavMeshAgent& agent = MakeAgent({-5, 0, 0});
  agent.stoppingDistance = 0.5f;
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_TRUE(agent.HasPath());
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
  // The straight line is 10 m but crosses the wall. Round its end the way is at least 2 * sqrt(5²
  // + 10²), about 22.4 m.
  EXPECT_GT(agent.RemainingDistance(), 20);
  EXPECT_GE(agent.Corners().size(), 2u) << "a turn at the wall's end, then the destination";

  float fastest = 0;
  // Both conditions are needed: within the stopping distance the agent may still be braking. The
  // cap of 1500 frames is 30 s, after which the checks below fail instead of the loop hanging.
  for (int frame = 0; frame < 1500 && !(agent.RemainingDistance() <= agent.stoppingDistance &&
                                        agent.Velocity() == Vec3::Zero());
       ++frame) {
    world.Frame(0.02f);
    const Vec3 p = agent.transform().Position();
    ASSERT_GT(WallDistance(p), kWallClearance) << "frame " << frame << " at " << p;
    fastest = std::max(fastest, agent.Velocity().Magnitude());
  }
  const Vec3 end = agent.transform().Position();
  EXPECT_NEAR(Distance(end, {5, 0, 0}), 0.5f, 0.05f) << end;
  EXPECT_NEAR(end.y, 0, 0.2f);
  EXPECT_LE(fastest, agent.speed + 1e-4f);
  EXPECT_GT(fastest, agent.speed * 0.95f) << "it reached its top speed on the way";
  EXPECT_EQ(agent.Velocity(), Vec3::Zero());
  EXPECT_EQ(agent.DesiredVelocity(), Vec3::Zero());
  // Standing still it stays where it stopped.
  RunFrames(50);
  // Exact equality on purpose, so even a tiny drift at rest shows.
  EXPECT_EQ(agent.transform().Position(), end);
}

TEST_F(NavigationTest, AgentHeadsForTheNextCornerTurningAtMostItsAngularSpeed) {
  Navigation(FloorWithWall());
  for (float angularSpeed : {60.0f, 120.0f, 600.0f}) {
    SCOPED_TRACE(angularSpeed);
    // It faces away from where it must go: round the wall's end near (0, 10.5), a long
    // leg ahead.
    NavMeshAgent& agent = MakeAgent({-15, 0, 5}, 200);
    agent.angularSpeed = angularSpeed;
    agent.acceleration = 100;
    ASSERT_TRUE(agent.SetDestination({15, 0, 5}));
    // Taken once, before any movement: from (-15, 5) to about (0, 10.5) is roughly 70 degrees,
    // some 130 away from the starting yaw of 200. At 60 degrees per second, 1.2 a frame, the turn
    // takes about 108 frames, within the 200 allowed.
    const float corner = YawToward(agent.transform().Position(), agent.SteeringTarget());
    ASSERT_GT(std::fabs(DeltaAngle(200, corner)), 90);

    float heading = agent.Heading();
    EXPECT_NEAR(heading, 200, 1e-3f);
    bool turned = false;
    for (int frame = 0; frame < 200 && !turned; ++frame) {
      world.Frame(0.02f);
      const float now = agent.transform().EulerAngles().y;
      EXPECT_NEAR(now, agent.Heading(), 1e-2f) << "the object shows the heading";
      const float turn = std::fabs(DeltaAngle(heading, now));
      EXPECT_LE(turn, angularSpeed * 0.02f + 1e-3f) << "frame " << frame;
      turned = std::fabs(DeltaAngle(now, corner)) < 1.0f;
      // The frame that reaches the corner is left out, since the last bit of turn may be smaller
      // than a full step.
      if (!turned) {
        EXPECT_NEAR(turn, angularSpeed * 0.02f, 1e-2f) << "full rate until facing";
      }
      heading = now;
    }
    EXPECT_TRUE(turned) << "it came to face the corner";

    // Walking on, it keeps its heading on the corner.
    RunFrames(10);
    EXPECT_LT(std::fabs(DeltaAngle(agent.Heading(), YawToward(agent.transform().Position(),
                                                              agent.SteeringTarget()))),
              5.0f);
    world.Remove(agent.object());
    world.Frame(0.02f);
  }
}

TEST_F(NavigationTest, AgentPlansAgainFromWhereItsOwnerPutsIt) {
  Navigation(FloorWithWall());
  NavMeshAgent& agent = MakeAgent({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  RunFrames(25);
  EXPECT_GT(agent.RemainingDistance(), 15);

  // Put beyond the wall, in plain view of the destination: one straight leg remains.
  agent.transform().SetPosition({3, 0, 8});
  world.Frame(0.02f);
  ASSERT_TRUE(agent.HasPath());
  EXPECT_EQ(agent.Corners().size(), 1u);
  // From (3, 8) to (5, 0) is about 8.25 m; the tolerance covers what the agent walks during the
  // frame just run.
  EXPECT_NEAR(agent.RemainingDistance(), Distance(Vec3{3, 0, 8}, {5, 0, 0}), 0.3f);
  EXPECT_LT(Distance(agent.transform().Position(), {3, 0, 8}), 0.15f) << "it walks on from there";
  EXPECT_NEAR(agent.Destination().x, 5, 1e-3f);

  // Warp does the same on request.
  ASSERT_TRUE(agent.Warp({-5, 0, 5}));
  EXPECT_NEAR(agent.transform().Position().x, -5, 1e-3f);
  // No frame has run since Warp, so it must plan again within the call. The new route is about 19
  // m, against 11.2 m straight through the wall.
  EXPECT_GT(agent.RemainingDistance(), 15) << "round the wall again";
}

TEST_F(NavigationTest, AgentFollowedByItsOwnerArrives) {
  Navigation(FloorWithWall());
  Object& root = world.CreateObject("Character");
  root.transform.SetPosition({-5, 0, 0});
  Walker& walker = root.AddComponent<Walker>();
  Object& child = world.CreateObject("Agent", &root);
  NavMeshAgent& agent = child.AddComponent<NavMeshAgent>();
  agent.angularSpeed = 360;
  agent.acceleration = 100;
  walker.agent = &agent;
  walker.target = {5, 0, 0};

  float yaw = root.transform.EulerAngles().y;
  for (int frame = 0; frame < 1000; ++frame) {
    world.Frame(0.02f);
    // The character lags its agent a little at the turn, but never walks into the wall.
    ASSERT_GT(WallDistance(root.transform.Position()), 0.0f) << "frame " << frame;
    // Turning the root (the agent's parent) does not turn the agent on top of its own turn.
    const float now = root.transform.EulerAngles().y;
    // The limit is 7.2 degrees a frame. If the parent's turn were added to the child's own, the
    // yaw copied back would exceed it.
    ASSERT_LE(std::fabs(DeltaAngle(yaw, now)), agent.angularSpeed * 0.02f + 1e-2f)
        << "frame " << frame;
    yaw = now;
  }
  EXPECT_LT(Distance(root.transform.Position(), {5, 0, 0}), 0.6f) << root.transform.Position();
}

TEST_F(NavigationTest, AgentStopsAndBrakesOnRequest) {
  Navigation(FloorWithWall());
  // Level with z = 15 the way is clear of the wall, and yaw 90 already faces +x, so the agent
  // gains speed without turning first.
  NavMeshAgent& agent = MakeAgent({-5, 0, 15}, 90);
  ASSERT_TRUE(agent.SetDestination({15, 0, 15}));
  RunFrames(100);
  ASSERT_GT(agent.Velocity().Magnitude(), 3);
  agent.isStopped = true;
  RunFrames(50);  // 8 m/s² brings 3.5 m/s to rest in under half a second
  EXPECT_EQ(agent.Velocity(), Vec3::Zero());
  const Vec3 held = agent.transform().Position();
  RunFrames(10);
  EXPECT_EQ(agent.transform().Position(), held);
  // Stopping keeps the path, which is why clearing isStopped below is enough to set off again
  // without a new SetDestination.
  EXPECT_TRUE(agent.HasPath());
  agent.isStopped = false;
  RunFrames(10);
  EXPECT_GT(agent.transform().Position().x, held.x);

  // Without updatePosition only the simulated position moves.
  agent.updatePosition = false;
  const Vec3 left = agent.transform().Position();
  RunFrames(20);
  EXPECT_EQ(agent.transform().Position(), left);
  EXPECT_GT(agent.NextPosition().x, left.x + 0.5f);
}

TEST_F(NavigationTest, AgentOffTheMeshWaitsAndKeepsItsDestination) {
  Navigation(FloorWithWall());
  NavMeshAgent& agent = MakeAgent({-5, 50, 0});
  // False means no path could be planned now, yet the destination is still remembered, as the
  // later frame on the mesh shows.
  EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
  world.Frame(0.02f);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.transform().Position(), (Vec3{-5, 50, 0})) << "nothing moves it";

  agent.transform().SetPosition({-5, 0.5f, 0});
  world.Frame(0.02f);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_TRUE(agent.HasPath()) << "the destination set while off the mesh is planned now";
  EXPECT_NEAR(agent.transform().Position().y, 0, 0.2f) << "standing on the surface";

  // Disabling drops the path; enabled again it needs a new destination.
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.HasPath());
  agent.SetEnabled(true);
  world.Frame(0.02f);
  EXPECT_TRUE(agent.IsOnNavMesh());
  // Unlike being off the mesh, disabling forgets the destination, so a frame back on the mesh
  // plans nothing.
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.Velocity(), Vec3::Zero());
}

TEST_F(NavigationTest, AgentFieldsAreReachableByName) {
  Navigation(FloorWithWall());
  NavMeshAgent& agent = MakeAgent({-5, 0, 15});
  Reflector fields = Describe(agent);
  const Property* destination = fields.FindProperty("destination");
  ASSERT_NE(destination, nullptr);
  std::string error;
  // Setting by name acts on the live agent and plans at once: HasPath holds below with no frame in
  // between.
  ASSERT_TRUE(destination->set(Vec3{5, 0, 15}, error)) << error;
  EXPECT_TRUE(agent.HasPath());
  // The status is exposed as lowercase text rather than the enum; std::get throws if a property
  // holds another type.
  EXPECT_EQ(std::get<std::string>(fields.FindProperty("pathStatus")->get()), "complete");
  EXPECT_NEAR(std::get<float>(fields.FindProperty("remainingDistance")->get()), 10, 0.05f);
  for (const char* name :
       {"speed", "angularSpeed", "acceleration", "stoppingDistance", "isStopped", "updatePosition",
        "updateRotation", "isOnNavMesh", "hasPath", "velocity", "steeringTarget"}) {
    EXPECT_NE(fields.FindProperty(name), nullptr) << name;
  }
  EXPECT_FALSE(fields.FindProperty("isOnNavMesh")->set(true, error)) << "read-only";
}

}  // namespace
}  // namespace roam::platform::testing
