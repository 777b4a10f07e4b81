#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "physics_fixture.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/height_field_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/plane_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/reflection.h"

namespace roam::platform {
namespace {

using testing::PhysicsFixture;

// Walls 1 m thick across the +x axis, 5 m apart, on the given layers.
void Walls(PhysicsFixture& f, std::initializer_list<int> layers) {
  float x = 5;
  for (int layer : layers) {
    f.StaticBox("Wall" + std::to_string(layer), Vec3(x, 0, 0), Vec3(1, 4, 4), layer);
    x += 5;
  }
}

TEST(PhysicsQueryTest, RayMasksSelectLayers) {
  PhysicsFixture f;
  Walls(f, {5, 0, 3, 2});  // at x = 5, 10, 15, 20
  struct Case {
    std::uint32_t mask;
    const char* first;  // "" for no hit
    std::size_t all;
  };
  const Case cases[] = {
      {9, "Wall0", 2},                      // layers 0 and 3
      {1u << 3, "Wall3", 1},                // layer 3 only
      {kDefaultRaycastLayers, "Wall5", 3},  // all but "Ignore Raycast" (2)
      {kAllLayers, "Wall5", 4},
      {1u << 7, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    RaycastHit hit;
    const bool found = f.physics.Raycast(Vec3(), Vec3(1, 0, 0), hit, 100, c.mask);
    EXPECT_EQ(found, c.first[0] != 0);
    if (found) {
      EXPECT_EQ(hit.collider->object().name, c.first);
      EXPECT_EQ(hit.object, &hit.collider->object());
    }
    const auto all = f.physics.RaycastAll(Vec3(), Vec3(1, 0, 0), 100, c.mask);
    EXPECT_EQ(all.size(), c.all);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) {
      return a.distance < b.distance;
    }));
  }
  RaycastHit hit;
  ASSERT_TRUE(f.physics.Raycast(Vec3(), Vec3(2, 0, 0), hit, 100, 9));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  EXPECT_FALSE(f.physics.Raycast(Vec3(), Vec3(1, 0, 0), 9.4f, 9));
  EXPECT_TRUE(f.physics.Linecast(Vec3(), Vec3(9.6f, 0, 0), 9));
  EXPECT_FALSE(f.physics.Linecast(Vec3(), Vec3(9.4f, 0, 0), 9));
}

// A static collider that has sat unchanged for a while is not looked at again until
// something tells: every way it can change must reach the simulation at the next step.
TEST(PhysicsWorldTest, AStaticColliderLeftAloneStillFollowsEveryChange) {
  struct Case {
    const char* name;
    std::function<void(Object& parent, BoxCollider& box)> change;
    float top;  // where a ray straight down meets it afterwards; NaN for no hit
  };
  const float none = std::nanf("");
  const Case cases[] = {
      {"size", [](Object&, BoxCollider& box) { box.size = Vec3(1, 4, 1); }, 2},
      {"centre", [](Object&, BoxCollider& box) { box.center = Vec3(0, 1, 0); }, 1.5f},
      {"size set by name",
       [](Object&, BoxCollider& box) {
         std::string error;
         ASSERT_TRUE(Describe(box).FindProperty("size")->set(Vec3(1, 4, 1), error)) << error;
       },
       2},
      {"made a trigger", [](Object&, BoxCollider& box) { box.isTrigger = true; }, none},
      {"moved to a layer the ray leaves out",
       [](Object&, BoxCollider& box) { box.object().SetLayer(3); }, none},
      {"its parent moved",
       [](Object& parent, BoxCollider&) { parent.transform.SetPosition(Vec3(0, 1, 0)); }, 1.5f},
      {"its parent scaled",
       [](Object& parent, BoxCollider&) { parent.transform.SetLocalScale(Vec3(1, 3, 1)); }, 1.5f},
      {"switched off", [](Object&, BoxCollider& box) { box.SetEnabled(false); }, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture f;
    Object& parent = f.world.CreateObject("Parent");
    Object& post = f.world.CreateObject("Post", &parent);
    auto& box = post.AddComponent<BoxCollider>();  // 1 m cube round the origin: top at 0.5
    f.Run(0.2f);
    RaycastHit hit;
    ASSERT_TRUE(f.physics.Raycast(Vec3(0, 10, 0), Vec3::Down(), hit, 20, 1));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);

    c.change(parent, box);
    f.Run(0.02f);
    const bool found = f.physics.Raycast(Vec3(0, 10, 0), Vec3::Down(), hit, 20, 1);
    EXPECT_EQ(found, !std::isnan(c.top));
    if (found) {
      EXPECT_NEAR(hit.point.y, c.top, 1e-3f);
    }
  }
}

TEST(PhysicsQueryTest, TriggersOnlyWhenAskedAndNotFromInside) {
  PhysicsFixture f;
  Object& zone = f.StaticBox("Zone", Vec3(5, 0, 0), Vec3(1, 1, 1));
  zone.GetComponent<BoxCollider>()->isTrigger = true;
  f.StaticBox("Wall", Vec3(10, 0, 0), Vec3(1, 1, 1));
  RaycastHit hit;
  ASSERT_TRUE(f.physics.Raycast(Vec3(), Vec3(1, 0, 0), hit));
  EXPECT_EQ(hit.collider->object().name, "Wall");
  ASSERT_TRUE(
      f.physics.Raycast(Vec3(), Vec3(1, 0, 0), hit, 100, kAllLayers, QueryTriggers::Collide));
  EXPECT_EQ(hit.collider->object().name, "Zone");
  f.physics.SetQueriesHitTriggers(true);
  ASSERT_TRUE(f.physics.Raycast(Vec3(), Vec3(1, 0, 0), hit));
  EXPECT_EQ(hit.collider->object().name, "Zone");
  ASSERT_TRUE(
      f.physics.Raycast(Vec3(), Vec3(1, 0, 0), hit, 100, kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->object().name, "Wall");

  // A ray from inside a collider does not hit that collider (a probe inside the player's
  // capsule sees past it).
  Object& player = f.world.CreateObject("Player");
  player.transform.SetPosition(Vec3(0, 0, 3));
  player.AddComponent<CapsuleCollider>();
  player.AddComponent<RigidBody>();
  f.StaticBox("Floor", Vec3(0, -3, 3), Vec3(4, 1, 4));
  ASSERT_TRUE(f.physics.Raycast(Vec3(0, 0, 3), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->object().name, "Floor");
  ASSERT_TRUE(f.physics.Raycast(Vec3(0, 0, 0.5f), Vec3(0, 0, 1), hit));
  EXPECT_EQ(hit.collider->object().name, "Player");
  EXPECT_EQ(hit.rigidBody, player.GetComponent<RigidBody>());
  EXPECT_NEAR(hit.point.z, 2.5f, 0.02f);
}

TEST(PhysicsQueryTest, RaysHitEveryKindOfShape) {
  PhysicsFixture f;
  f.world.CreateObject("Plane").AddComponent<PlaneCollider>();
  Object& terrain = f.world.CreateObject("Terrain");
  terrain.transform.SetPosition(Vec3(100, 0, 100));
  auto& field = terrain.AddComponent<HeightFieldCollider>();
  field.cellSize = 2;
  std::vector<float> heights(5 * 5);
  for (int j = 0; j < 5; ++j) {
    for (int i = 0; i < 5; ++i)
      heights[static_cast<std::size_t>(j * 5 + i)] = static_cast<float>(i);
  }
  field.SetHeights(5, 5, heights);
  Object& ramp = f.world.CreateObject("Ramp");
  ramp.transform.SetPosition(Vec3(-50, 0, 0));
  ramp.AddComponent<MeshCollider>().SetMesh({{0, 0, 0}, {0, 2, 4}, {4, 0, 0}, {4, 2, 4}},
                                            {0, 1, 2, 2, 1, 3});
  Object& ball = f.world.CreateObject("Ball");
  ball.transform.SetPosition(Vec3(50, 1, 0));
  ball.transform.SetLocalScale(Vec3(2, 2, 2));
  ball.AddComponent<SphereCollider>().radius = 0.5f;

  RaycastHit hit;
  ASSERT_TRUE(f.physics.Raycast(Vec3(3, 10, 3), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->object().name, "Plane");
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  // Height field: height rises 1 m per 2 m along x.
  ASSERT_TRUE(f.physics.Raycast(Vec3(103, 10, 103), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->object().name, "Terrain");
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
  EXPECT_NEAR(field.HeightAtLocal(3, 3), 1.5f, 1e-5f);
  ASSERT_TRUE(f.physics.Raycast(Vec3(-48, 10, 2), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->object().name, "Ramp");
  EXPECT_NEAR(hit.point.y, 1, 1e-3f);
  ASSERT_TRUE(f.physics.Raycast(Vec3(50, 10, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->object().name, "Ball");
  EXPECT_NEAR(hit.point.y, 2, 1e-3f);  // radius 0.5 scaled by 2
}

// A ray that starts a little above a very large box hits its top exactly, however large the
// box and however close the start (wheel rays start half a metre above the ground).
TEST(PhysicsQueryTest, RaysFromJustAboveAHugeBoxHitItsTop) {
  struct Ground {
    const char* name;
    Vec3 size;
    bool onBody;  // held by a kinematic rigid body rather than standing alone
    float yaw;    // degrees; a quarter turn leaves the square top where it was
  };
  const Ground grounds[] = {{"2 km box", {2000, 2, 2000}, false, 0},
                            {"8 km box", {8000, 4, 8000}, false, 0},
                            {"2 km box turned a quarter", {2000, 2, 2000}, false, 90},
                            {"2 km box on a body", {2000, 2, 2000}, true, 0}};
  for (const Ground& g : grounds) {
    SCOPED_TRACE(g.name);
    PhysicsFixture f;
    Object& ground = f.StaticBox("Ground", Vec3(0, -g.size.y / 2, 0), g.size);
    ground.transform.SetEulerAngles(Vec3(0, g.yaw, 0));
    if (g.onBody) ground.AddComponent<RigidBody>().isKinematic = true;
    f.world.Frame(0.02f);
    const float edge = g.size.x / 2;
    const Vec3 places[] = {
        {0, 0, 0}, {3.7f, 0, -12.1f}, {edge - 0.5f, 0, 0}, {-edge + 0.2f, 0, edge - 0.3f}};
    for (const Vec3& place : places) {
      for (float height : {0.05f, 0.3f, 1.0f, 10.0f}) {
        SCOPED_TRACE(::testing::Message()
                     << "at " << place.x << ", " << place.z << " from " << height << " m");
        const Vec3 start = place + Vec3(0, height, 0);
        RaycastHit hit;
        EXPECT_TRUE(f.physics.Raycast(start, Vec3(0, -1, 0), hit, 100));
        EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
        EXPECT_NEAR(hit.distance, height, 1e-3f);
        EXPECT_NEAR(hit.point.y, 0, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
        EXPECT_FALSE(f.physics.Raycast(start, Vec3(0, -1, 0), height - 0.002f));

        hit = RaycastHit();
        EXPECT_TRUE(f.physics.Linecast(start, place - Vec3(0, 0.5f, 0), hit));
        EXPECT_NEAR(hit.distance, height, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
        EXPECT_FALSE(f.physics.Linecast(start, place + Vec3(0, 0.002f, 0)));

        const auto all = f.physics.RaycastAll(start, Vec3(0, -1, 0), 100);
        EXPECT_EQ(all.size(), 1u);
        for (const RaycastHit& h : all) {
          EXPECT_NEAR(h.distance, height, 1e-3f);
          EXPECT_NEAR(h.normal.y, 1, 1e-4f);
        }
      }
      // A ray starting inside the box, just under its top, does not hit it.
      EXPECT_FALSE(f.physics.Raycast(place - Vec3(0, 0.05f, 0), Vec3(0, -1, 0), 100));
    }
    // Sideways just above the top misses; sideways into an edge hits the side face.
    EXPECT_FALSE(f.physics.Raycast(Vec3(0, 0.05f, 0), Vec3(1, 0, 0), 3 * edge));
    RaycastHit side;
    ASSERT_TRUE(f.physics.Raycast(Vec3(edge + 0.05f, -0.5f, 7), Vec3(-1, 0, 0), side, 100));
    EXPECT_NEAR(side.distance, 0.05f, 1e-3f);
    EXPECT_NEAR(side.normal.x, 1, 1e-4f);
  }
}

TEST(PhysicsQueryTest, OverlapSphereFindsExactShapesByMask) {
  PhysicsFixture f;
  f.StaticBox("Near", Vec3(2, 0, 0), Vec3(1, 1, 1));
  f.StaticBox("Corner", Vec3(1.6f, 1.6f, 1.6f), Vec3(1, 1, 1));  // its corner is 1.9 m away
  f.StaticBox("Other", Vec3(-2, 0, 0), Vec3(1, 1, 1), 4);
  RigidBody& body = f.DynamicBox("Body", Vec3(0, 0, 2));
  body.useGravity = false;
  auto names = [](const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders) out.push_back(c->object().name);
    return out;
  };
  EXPECT_EQ(names(f.physics.OverlapSphere(Vec3(), 1.6f)),
            (std::vector<std::string>{"Near", "Other", "Body"}));
  EXPECT_EQ(names(f.physics.OverlapSphere(Vec3(), 1.6f, 1u << 4)),
            (std::vector<std::string>{"Other"}));
  EXPECT_EQ(names(f.physics.OverlapSphere(Vec3(), 1.45f)), (std::vector<std::string>{}));
}

// What a body would stand in where its object is now, before any step has taken it there:
// exact shapes, turned as the object is, by mask; the body's own colliders are left out.
TEST(PhysicsQueryTest, OverlapBodyFindsWhatTheBodyStandsInWhereItsObjectIsNow) {
  PhysicsFixture f;
  f.StaticBox("Wall", Vec3(2, 0, 0), Vec3(1, 1, 1));
  f.StaticBox("Post", Vec3(-2, 0, 0), Vec3(1, 1, 1), 4);
  f.StaticBox("Zone", Vec3(-2, 0, 0), Vec3(1, 1, 1)).GetComponent<BoxCollider>()->isTrigger = true;
  f.DynamicBox("Other", Vec3(0, 0, 2)).isKinematic = true;
  RigidBody& body = f.DynamicBox("Body", Vec3(0, 0, -10), Vec3(3.2f, 0.5f, 0.5f));
  body.isKinematic = true;
  Object& own = f.world.CreateObject("OwnZone", &body.object());
  own.AddComponent<BoxCollider>().size = Vec3(10, 10, 10);
  own.GetComponent<BoxCollider>()->isTrigger = true;
  f.Run(0.04f);
  auto names = [](const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders) out.push_back(c->object().name);
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(f.physics.OverlapBody(body)), Names{});

  // Put between the wall and the post (its ends 1.6 m out), with no step since.
  body.transform().SetPosition(Vec3());
  EXPECT_EQ(names(f.physics.OverlapBody(body)), (Names{"Wall", "Post"}));
  EXPECT_EQ(names(f.physics.OverlapBody(body, 1u << 4)), Names{"Post"});
  EXPECT_EQ(names(f.physics.OverlapBody(body, kAllLayers, QueryTriggers::Collide)),
            (Names{"Wall", "Post", "Zone"}))
      << "its own trigger is left out";
  // Turned a quarter round it reaches the other body instead.
  body.transform().SetRotation(Quat::Euler(0, 90, 0));
  EXPECT_EQ(names(f.physics.OverlapBody(body)), Names{"Other"});
}

TEST(PhysicsQueryTest, RaysFollowMovedBodiesAfterAStep) {
  PhysicsFixture f;
  RigidBody& body = f.DynamicBox("Mover", Vec3(5, 0, 0));
  body.useGravity = false;
  RaycastHit hit;
  ASSERT_TRUE(f.physics.Raycast(Vec3(), Vec3(1, 0, 0), hit));
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
  body.transform().SetPosition(Vec3(8, 0, 0));
  f.world.Frame(0.02f);
  ASSERT_TRUE(f.physics.Raycast(Vec3(), Vec3(1, 0, 0), hit));
  EXPECT_NEAR(hit.point.x, 7.5f, 1e-3f);
  body.object().SetActive(false);
  EXPECT_FALSE(f.physics.Raycast(Vec3(), Vec3(1, 0, 0)));
}

TEST(PhysicsQueryTest, StaticTrianglesCoverWhatDoesNotMove) {
  PhysicsFixture f;
  f.StaticBox("Static", Vec3(0, 0, 0), Vec3(2, 2, 2));
  f.DynamicBox("Dynamic", Vec3(10, 0, 0));
  f.DynamicBox("Kinematic", Vec3(20, 0, 0)).isKinematic = true;
  Object& zone = f.StaticBox("Zone", Vec3(30, 0, 0), Vec3(1, 1, 1));
  zone.GetComponent<BoxCollider>()->isTrigger = true;
  f.StaticBox("OtherLayer", Vec3(40, 0, 0), Vec3(1, 1, 1), 6);
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  f.physics.CollectStaticTriangles(vertices, indices, ~(1u << 6));
  ASSERT_EQ(indices.size(), 2u * 12 * 3);  // two boxes
  float minX = 1e9f, maxX = -1e9f;
  for (const Vec3& v : vertices) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
  }
  EXPECT_NEAR(minX, -1, 1e-5f);
  EXPECT_NEAR(maxX, 20.5f, 1e-5f);
  // Every triangle faces out of its box.
  for (std::size_t i = 0; i < 36; i += 3) {
    const Vec3 a = vertices[static_cast<std::size_t>(indices[i])];
    const Vec3 b = vertices[static_cast<std::size_t>(indices[i + 1])];
    const Vec3 c = vertices[static_cast<std::size_t>(indices[i + 2])];
    EXPECT_GT(Dot(Cross(b - a, c - a), (a + b + c) / 3), 0) << i;
  }

  PhysicsFixture g;
  g.world.CreateObject("Sea floor").AddComponent<PlaneCollider>();
  Object& terrain = g.world.CreateObject("Terrain");
  terrain.AddComponent<HeightFieldCollider>().SetHeights(3, 4, std::vector<float>(12, 1.0f));
  vertices.clear();
  indices.clear();
  g.physics.CollectStaticTriangles(vertices, indices);
  ASSERT_EQ(indices.size(), (2u + 2 * 3 * 2) * 3);
  EXPECT_NEAR(vertices[0].x, -1000, 1e-3f);
  for (std::size_t i = 0; i < indices.size(); i += 3) {
    const Vec3 a = vertices[static_cast<std::size_t>(indices[i])];
    const Vec3 b = vertices[static_cast<std::size_t>(indices[i + 1])];
    const Vec3 c = vertices[static_cast<std::size_t>(indices[i + 2])];
    EXPECT_GT(Cross(b - a, c - a).y, 0) << "ground faces up: " << i;
  }
}

// A heap of boxes tumbling onto a floor and into each other: enough pairs coming and
// going that the broad phase's order shows in the result.
void BuildTumblingHeap(World& world) {
  Object& floor = world.CreateObject("Floor");
  floor.transform.SetPosition(Vec3(0, -0.5f, 0));
  floor.AddComponent<BoxCollider>().size = Vec3(40, 1, 40);
  for (int i = 0; i < 40; ++i) {
    Object& box = world.CreateObject("Box" + std::to_string(i));
    const float x = static_cast<float>(i % 4) * 0.9f - 1.3f;
    const float z = static_cast<float>((i / 4) % 3) * 0.9f - 0.9f;
    box.transform.SetPosition(Vec3(x, 1 + static_cast<float>(i / 12) * 1.1f, z));
    box.transform.SetEulerAngles(Vec3(static_cast<float>(i * 17 % 40), static_cast<float>(i * 29),
                                      static_cast<float>(i * 11 % 30)));
    box.AddComponent<BoxCollider>().size = Vec3(0.8f, 0.6f, 0.7f);
    box.AddComponent<RigidBody>().mass = 1 + static_cast<float>(i % 3);
  }
}

// One number per frame that changes with any bit of any box's pose.
std::vector<std::uint64_t> PoseChecksums(World& world, int frames) {
  std::vector<std::uint64_t> sums;
  for (int frame = 0; frame < frames; ++frame) {
    world.Frame(0.02f);
    std::uint64_t sum = 1469598103934665603ull;
    for (const RigidBody* body : world.FindComponents<RigidBody>()) {
      const Vec3 p = body->transform().Position();
      const Quat q = body->transform().Rotation();
      for (const float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        sum = (sum ^ bits) * 1099511628211ull;
      }
    }
    sums.push_back(sum);
  }
  return sums;
}

// Restarting a scene in the same world replays it exactly as a fresh world does: nothing
// of the old scene's simulation (the broad phase's tree, ids, pair order) is left over.
TEST(PhysicsWorldTest, AReloadedSceneReplaysExactlyLikeAFreshStart) {
  constexpr int kFrames = 160;
  std::vector<std::uint64_t> fresh;
  {
    World world;
    world.SetScenes({{"heap", BuildTumblingHeap}});
    ASSERT_TRUE(world.LoadSceneNow(0));
    fresh = PoseChecksums(world, kFrames);
  }
  World world;
  world.SetScenes({{"heap", BuildTumblingHeap}});
  ASSERT_TRUE(world.LoadSceneNow(0));
  PoseChecksums(world, kFrames / 2);  // played part-way, then restarted
  ASSERT_TRUE(world.LoadSceneNow(0));
  const std::vector<std::uint64_t> again = PoseChecksums(world, kFrames);
  for (int frame = 0; frame < kFrames; ++frame) {
    ASSERT_EQ(again[static_cast<std::size_t>(frame)], fresh[static_cast<std::size_t>(frame)])
        << "first different at frame " << frame;
  }
}

}  // namespace
}  // namespace roam::platform
