#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/vec3.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"
#include "platform/scene/world.h"

namespace roam::platform::testing {

// Triangles for test grounds: quads and boxes.
struct TestGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> indices;

  // A flat quad (two triangles) at height y; `flip` winds it the other way.
  void Floor(float x0, float z0, float x1, float z1, float y = 0, bool flip = false) {
    const int b = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
    if (flip) {
      indices.insert(indices.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    } else {
      indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
  }

  // A closed box between two corners.
  void Box(Vec3 lo, Vec3 hi) {
    const int b = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
      vertices.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    }
    const int faces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                              {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
    for (const auto& face : faces) {
      for (int k : face) indices.push_back(b + k);
    }
  }
};

// A 40 × 40 m floor around the origin with a thin wall across it: x in [-0.25, 0.25],
// z in [-10, 10], 2 m tall. Walking from x = -5 to x = 5 at z = 0 means going round an end
// of the wall, past |z| = 10.
inline TestGeometry FloorWithWall() {
  TestGeometry g;
  g.Floor(-20, -20, 20, 20);
  g.Box({-0.25f, 0, -10}, {0.25f, 2, 10});
  return g;
}

// How far a point lies (across the ground) from the wall of FloorWithWall; 0 inside it.
inline float WallDistance(Vec3 p) {
  const float dx = std::max(std::fabs(p.x) - 0.25f, 0.0f);
  const float dz = std::max(std::fabs(p.z) - 10.0f, 0.0f);
  return std::sqrt(dx * dx + dz * dz);
}

// The mesh keeps about the agent radius (0.4 m) off walls; at corners Recast rounds the
// clearance and its outline simplification cuts a little more.
inline constexpr float kWallClearance = 0.2f;

class NavigationTest : public ::testing::Test {
 protected:
  // Builds the world's navigation mesh from the geometry.
  NavigationSystem& Navigation(const TestGeometry& geometry) {
    auto& navigation = world.GetService<NavigationSystem>();
    EXPECT_TRUE(navigation.BuildFrom(geometry.vertices, geometry.indices));
    return navigation;
  }

  // An agent on an object of its own, standing at `at` and facing `yaw`.
  NavMeshAgent& MakeAgent(Vec3 at, float yaw = 0) {
    Object& object = world.CreateObject("Agent");
    object.transform.SetPosition(at);
    object.transform.SetEulerAngles({0, yaw, 0});
    return object.AddComponent<NavMeshAgent>();
  }

  void RunFrames(int frames, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) world.Frame(dt);
  }

  World world;
};

}  // namespace roam::platform::testing
