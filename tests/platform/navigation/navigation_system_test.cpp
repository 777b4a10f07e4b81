#include "platform/navigation/navigation_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "navigation_fixture.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"

namespace roam::platform::testing {
namespace {

// The least distance from the wall along the segment a-b.
float LegClearance(Vec3 a, Vec3 b) {
  float least = 1e9f;
  for (int i = 0; i <= 200; ++i) {
    least = std::min(least, WallDistance(LerpUnclamped(a, b, static_cast<float>(i) / 200.0f)));
  }
  return least;
}

TEST_F(NavigationTest, PathGoesRoundTheWall) {
  NavigationSystem& navigation = Navigation(FloorWithWall());
  ASSERT_TRUE(navigation.HasMesh());

  const NavPath path = navigation.FindPath({-5, 0, 0}, {5, 0, 0});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, -5, 0.05f);
  EXPECT_NEAR(path.corners.back().x, 5, 0.05f);
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    EXPECT_GT(LegClearance(path.corners[i - 1], path.corners[i]), kWallClearance)
        << "leg " << i << ": " << path.corners[i - 1] << " -> " << path.corners[i];
  }
  // Round an end of the wall, keeping about the agent radius off it (the voxels add up to a
  // cell): from (-5, 0) to near (0, ±10.5) and on to (5, 0).
  EXPECT_GT(path.Length(), 2 * std::sqrt(5.0f * 5.0f + 10.0f * 10.0f));
  EXPECT_LT(path.Length(), 2 * std::sqrt(5.0f * 5.0f + 11.5f * 11.5f) + 2);

  // Beyond the wall's end the way is straight.
  const NavPath open = navigation.FindPath({-5, 0, 15}, {5, 0, 15});
  ASSERT_EQ(open.status, NavPathStatus::Complete);
  EXPECT_EQ(open.corners.size(), 2u);
  EXPECT_NEAR(open.Length(), 10, 0.05f);
}

TEST_F(NavigationTest, UnreachableAndOffMeshEnds) {
  TestGeometry g = FloorWithWall();
  g.Box({10, 0, 10}, {16, 3, 16});  // a block whose top nobody can climb onto
  NavigationSystem& navigation = Navigation(g);

  NavMeshHit top;
  ASSERT_TRUE(navigation.SamplePosition({13, 3.5f, 13}, 1, top)) << "the block's top is walkable";
  EXPECT_NEAR(top.position.y, 3, 0.25f);

  const NavPath partial = navigation.FindPath({-5, 0, 0}, {13, 3, 13});
  ASSERT_EQ(partial.status, NavPathStatus::Partial);
  // It ends on the floor beside the block, nearer the top than where it started.
  const Vec3 end = partial.corners.back();
  EXPECT_NEAR(end.y, 0, 0.15f);
  const float dx = std::max({10 - end.x, end.x - 16, 0.0f});
  const float dz = std::max({10 - end.z, end.z - 16, 0.0f});
  EXPECT_GT(std::hypot(dx, dz), 0.3f) << end;
  EXPECT_LT(std::hypot(dx, dz), 3.0f) << end;
  EXPECT_LT(Distance(end, {13, 3, 13}), Distance(Vec3{-5, 0, 0}, {13, 3, 13}) / 2);

  // Far above everything: no mesh to start from.
  const NavPath none = navigation.FindPath({-5, 100, 0}, {5, 0, 0});
  EXPECT_EQ(none.status, NavPathStatus::Invalid);
  EXPECT_TRUE(none.corners.empty());
}

TEST_F(NavigationTest, SamplePositionKeepsToMaxDistance) {
  NavigationSystem& navigation = Navigation(FloorWithWall());
  NavMeshHit hit;
  ASSERT_TRUE(navigation.SamplePosition({3, 1, 2}, 1.5f, hit));
  EXPECT_NEAR(hit.position.x, 3, 1e-3f);
  EXPECT_NEAR(hit.position.y, 0, 0.15f);
  EXPECT_NEAR(hit.position.z, 2, 1e-3f);
  EXPECT_NEAR(hit.distance, Distance(Vec3{3, 1, 2}, hit.position), 1e-4f);

  // Inside the wall the nearest floor is its face plus the agent radius away (0.65 m, and
  // at most a cell more).
  EXPECT_FALSE(navigation.SamplePosition({0, 0.1f, 0}, 0.5f, hit));
  ASSERT_TRUE(navigation.SamplePosition({0, 0.1f, 0}, 1.5f, hit));
  EXPECT_GT(std::fabs(hit.position.x), 0.6f);
  EXPECT_LT(std::fabs(hit.position.x), 0.65f + 0.45f);

  EXPECT_FALSE(navigation.SamplePosition({3, 5, 2}, 1.5f, hit)) << "too high above the floor";
}

TEST_F(NavigationTest, RaycastStopsAtTheWall) {
  NavigationSystem& navigation = Navigation(FloorWithWall());
  NavMeshHit hit;
  ASSERT_TRUE(navigation.Raycast({-5, 0, 0}, {5, 0, 0}, hit));
  EXPECT_LT(hit.position.x, -0.6f);
  EXPECT_GT(hit.position.x, -0.65f - 0.45f);
  EXPECT_NEAR(hit.position.z, 0, 1e-3f);
  EXPECT_NEAR(hit.distance, 5 + hit.position.x, 0.05f);
  EXPECT_LT(hit.normal.x, -0.9f) << "the edge faces back toward the start";

  EXPECT_FALSE(navigation.Raycast({-5, 0, 12}, {5, 0, 12}, hit)) << "past the wall's end";
  EXPECT_NEAR(hit.position.x, 5, 1e-3f);
  EXPECT_NEAR(hit.position.z, 12, 1e-3f);
}

// What people can walk on: slopes up to 45°, steps up to 0.4 m, triangles wound either way.
TEST_F(NavigationTest, WalkableSurfacesFollowTheAgentLimits) {
  struct Slope {
    float degrees;
    bool walkable;
  };
  for (const Slope& slope :
       {Slope{20, true}, Slope{40, true}, Slope{50, false}, Slope{70, false}}) {
    TestGeometry g;
    const float rise = 10 * std::tan(slope.degrees * 3.14159265f / 180);
    g.vertices = {{0, 0, 0}, {0, 0, 10}, {10, rise, 10}, {10, rise, 0}};
    g.indices = {0, 1, 2, 0, 2, 3};
    World local;
    auto& navigation = local.GetService<NavigationSystem>();
    ASSERT_TRUE(navigation.BuildFrom(g.vertices, g.indices));
    NavMeshHit hit;
    const Vec3 middle{5, rise / 2, 5};
    EXPECT_EQ(navigation.SamplePosition(middle, 0.5f, hit), slope.walkable)
        << slope.degrees << " degrees";
  }

  struct Step {
    float height;
    NavPathStatus status;
  };
  for (const Step& step :
       {Step{0.3f, NavPathStatus::Complete}, Step{0.6f, NavPathStatus::Partial}}) {
    TestGeometry g;
    g.Floor(-10, -10, 10, 10);
    g.Box({2, 0, -5}, {8, step.height, 5});
    World local;
    auto& navigation = local.GetService<NavigationSystem>();
    ASSERT_TRUE(navigation.BuildFrom(g.vertices, g.indices));
    const NavPath path = navigation.FindPath({-5, 0, 0}, {5, step.height, 0});
    EXPECT_EQ(path.status, step.status) << "step of " << step.height << " m";
  }

  for (bool flip : {false, true}) {
    TestGeometry g;
    g.Floor(-10, -10, 10, 10, 0, flip);
    World local;
    auto& navigation = local.GetService<NavigationSystem>();
    ASSERT_TRUE(navigation.BuildFrom(g.vertices, g.indices));
    EXPECT_EQ(navigation.FindPath({-5, 0, -5}, {5, 0, 5}).status, NavPathStatus::Complete)
        << (flip ? "wound downward" : "wound upward");
  }
}

TEST_F(NavigationTest, MalformedOrEmptyGeometryGivesNoMesh) {
  auto& navigation = world.GetService<NavigationSystem>();
  EXPECT_TRUE(navigation.BuildFrom({}, {}));
  EXPECT_FALSE(navigation.HasMesh());
  EXPECT_EQ(navigation.FindPath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Invalid);
  NavMeshHit hit;
  EXPECT_FALSE(navigation.SamplePosition({0, 0, 0}, 10, hit));
  EXPECT_FALSE(navigation.Raycast({0, 0, 0}, {1, 0, 0}, hit));

  // Indices out of range are skipped with a warning; the good triangles still count.
  TestGeometry g;
  g.Floor(-10, -10, 10, 10);
  g.indices.insert(g.indices.end(), {0, 1, 99, -1, 2, 3});
  EXPECT_TRUE(navigation.BuildFrom(g.vertices, g.indices));
  EXPECT_TRUE(navigation.HasMesh());
  EXPECT_EQ(navigation.LastBuild().skippedTriangles, 2);
  EXPECT_TRUE(world.log().Contains("skipped 2 malformed triangles"));
}

TEST_F(NavigationTest, BuiltOffTheGameThreadWhenTheSceneLoadsWhileAgentsWait) {
  auto& navigation = world.GetService<NavigationSystem>();
  TestGeometry geometry = FloorWithWall();
  int collected = 0;
  navigation.SetGeometrySource([&](std::vector<Vec3>& vertices, std::vector<int>& indices) {
    ++collected;
    vertices = geometry.vertices;
    indices = geometry.indices;
  });
  // A scene with nobody to walk it leaves the build to the first query.
  world.SetScenes({{"bare", [](World&) {}}, {"ground", [](World& w) {
                                               Object& walker = w.CreateObject("Walker");
                                               walker.transform.SetPosition({-5, 0, 0});
                                               walker.AddComponent<NavMeshAgent>();
                                             }}});
  ASSERT_TRUE(world.LoadSceneNow(0));
  EXPECT_EQ(collected, 0);
  EXPECT_FALSE(navigation.IsBuilding());
  ASSERT_TRUE(world.LoadSceneNow(1));
  EXPECT_EQ(collected, 1);

  // The build runs on a worker and is put in place at the first frame a quarter of a
  // second on, however quick the worker was: queries meanwhile answer at once from no
  // mesh, and the agent keeps its destination and stands.
  auto& agent = *world.Find("Walker")->GetComponent<NavMeshAgent>();
  EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the worker is long done
  // A loading screen sees the scene's readiness grow over the wait, short of done.
  float readiness = navigation.SceneReadiness();
  EXPECT_EQ(readiness, 0);
  for (int frame = 0; frame < 12; ++frame) {
    world.Frame(0.02f);
    ASSERT_TRUE(navigation.IsBuilding());
    EXPECT_GT(navigation.SceneReadiness(), readiness);
    EXPECT_LT(navigation.SceneReadiness(), 1);
    readiness = navigation.SceneReadiness();
    EXPECT_FALSE(navigation.HasMesh());
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.transform().Position().x, -5);
  }
  world.Frame(0.02f);
  ASSERT_FALSE(navigation.IsBuilding());
  EXPECT_EQ(navigation.SceneReadiness(), 1);
  EXPECT_EQ(collected, 1);
  EXPECT_TRUE(navigation.HasMesh());
  EXPECT_EQ(navigation.FindPath({-5, 0, 0}, {5, 0, 0}).status, NavPathStatus::Complete);
  // Delivered: the agent takes up its destination and sets off round the wall.
  RunFrames(5);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_TRUE(agent.HasPath());
  EXPECT_GT(Distance(agent.transform().Position(), {-5, 0, 0}), 0.05f);

  // The wall grows across the whole floor; a rebuild sees it and the far side is cut off.
  // The mesh there is answers until the new one is in place.
  geometry.Box({-0.25f, 0, -20}, {0.25f, 2, 20});
  const auto before = navigation.Version();
  navigation.RequestBuild();
  EXPECT_EQ(collected, 2);
  EXPECT_EQ(navigation.FindPath({-5, 0, 0}, {5, 0, 0}).status, NavPathStatus::Complete);
  navigation.FinishBuild();
  EXPECT_GT(navigation.Version(), before);
  EXPECT_EQ(navigation.FindPath({-5, 0, 0}, {5, 0, 0}).status, NavPathStatus::Partial);
  // Built at once on this thread for tools.
  ASSERT_TRUE(navigation.Rebuild());
  EXPECT_EQ(collected, 3);
}

// A failure inside a build on a worker is logged and leaves the mesh there is; a vertex
// placed absurdly far away (a tile grid too large to hold) once ended the program.
TEST_F(NavigationTest, AFailedBuildIsLoggedAndKeepsTheMeshThereIs) {
  auto& navigation = Navigation(FloorWithWall());
  TestGeometry far = FloorWithWall();
  far.vertices.push_back({-4e10f, 0, -4e10f});
  far.vertices.push_back({4e10f, 0, 4e10f});
  far.vertices.push_back({4e10f, 0, -4e10f});
  const int n = static_cast<int>(far.vertices.size());
  far.indices.insert(far.indices.end(), {n - 3, n - 2, n - 1});
  navigation.SetGeometrySource([&](std::vector<Vec3>& vertices, std::vector<int>& indices) {
    vertices = far.vertices;
    indices = far.indices;
  });
  const auto version = navigation.Version();
  navigation.RequestBuild();
  navigation.FinishBuild();
  EXPECT_FALSE(navigation.LastBuild().error.empty());
  EXPECT_TRUE(world.log().Contains("navigation mesh not built: the build failed"));
  EXPECT_EQ(navigation.Version(), version);
  EXPECT_EQ(navigation.FindPath({-5, 0, 0}, {5, 0, 0}).status, NavPathStatus::Complete);
}

TEST_F(NavigationTest, DefaultGeometryIsTheStaticColliders) {
  world.SetScenes({{"boxes", [](World& w) {
                      Object& ground = w.CreateObject("Ground");
                      ground.AddComponent<BoxCollider>().size = {40, 1, 40};
                      ground.transform.SetPosition({0, -0.5f, 0});
                      Object& wall = w.CreateObject("Wall");
                      wall.AddComponent<BoxCollider>().size = {0.5f, 2, 20};
                      wall.transform.SetPosition({0, 1, 0});
                    }}});
  ASSERT_TRUE(world.LoadSceneNow(0));
  auto& navigation = world.GetService<NavigationSystem>();
  EXPECT_FALSE(navigation.HasMesh());  // the first query starts the build
  navigation.FinishBuild();
  ASSERT_TRUE(navigation.HasMesh());
  const NavPath path = navigation.FindPath({-5, 0, 0}, {5, 0, 0});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_GT(path.Length(), 20) << "round the wall collider";
}

}  // namespace
}  // namespace roam::platform::testing
