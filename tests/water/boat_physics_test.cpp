#include "water/boat_physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../core/game_fixture.h"
#include "platform/controllers/vehicle_kits.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/world.h"
#include "water/modify_boat_mesh.h"

namespace roam {
namespace {

using namespace roam::platform;

constexpr float kStep = 0.02f;

// A free hull (no colliders) with BoatPhysics showing its submerged part on a child,
// one physics step per frame.
class BoatPhysicsTest : public ::testing::Test {
 protected:
  void Build(std::shared_ptr<Mesh> hullMesh, float mass, Vec3 position, bool gravity = true) {
    game = std::make_unique<testing::GameWorld>([&](World& w) {
      Object& hull = w.CreateObject("Hull");
      hull.transform.SetPosition(position);
      hull.AddComponent<MeshFilter>().SetMesh(std::move(hullMesh));
      body = &hull.AddComponent<RigidBody>();
      body->mass = mass;
      body->useGravity = gravity;
      Object& shown = w.CreateObject("UnderWater", &hull);
      shown.AddComponent<MeshFilter>();
      boat = &hull.AddComponent<BoatPhysics>();
      boat->underWaterObj = &shown;
      underWater = &shown.GetComponent<MeshFilter>()->mesh();
    });
    // The first frame slices; the pieces push from the next physics step on.
    game->Frames(1, kStep);
  }

  std::unique_ptr<testing::GameWorld> game;
  RigidBody* body = nullptr;
  BoatPhysics* boat = nullptr;
  Mesh* underWater = nullptr;
};

// A 1 m square at height y, facing down.
std::shared_ptr<Mesh> BottomFace(float y) {
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{0, y, 0}, {1, y, 0}, {1, y, 1}, {0, y, 1}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

TEST_F(BoatPhysicsTest, ABottomFaceHalfAMetreDownIsPushedUpByItsDisplacedWater) {
  constexpr float kMass = 1000;
  Build(BottomFace(-0.5f), kMass, {}, false);
  ASSERT_EQ(boat->UnderWaterTriangles().size(), 2u);
  game->Frames(1, kStep);
  // 1027 kg/m³ × 9.81 m/s² × 0.5 m × 1 m² ≈ 5,037 N, straight up.
  EXPECT_NEAR(body->Velocity().y * kMass / kStep, 5037.4f, 5);
  EXPECT_NEAR(body->Velocity().x, 0, 1e-5f);
  EXPECT_NEAR(body->Velocity().z, 0, 1e-5f);
  EXPECT_EQ(underWater->name, "UnderWater Mesh");
  EXPECT_EQ(underWater->VertexCount(), 6);
}

TEST_F(BoatPhysicsTest, AHullAboveTheWaterHasNoPiecesNoForceAndAnEmptyDisplay) {
  Build(MakeBoxMesh({2, 1, 2}), 500, {0, 5, 0}, false);
  game->Frames(2, kStep);
  EXPECT_TRUE(boat->UnderWaterTriangles().empty());
  EXPECT_EQ(underWater->VertexCount(), 0);
  EXPECT_EQ(body->Velocity().y, 0);
}

TEST_F(BoatPhysicsTest, ABoxHullSettlesAtTheDraftThatDisplacesItsWeight) {
  // 2000 kg on a 2 m × 2 m bottom floats 2000 / (1027 × 4) ≈ 0.487 m deep.
  Build(MakeBoxMesh({2, 1, 2}), 2000, {0, 0.5f, 0});
  // Light drag (it also thins the weight a little: 1% here) lets it come to rest.
  body->drag = 0.5f;
  body->angularDrag = 2;
  game->Frames(3000, kStep);
  EXPECT_NEAR(body->transform().Position().y - 0.5f, -0.487f, 0.01f);
  EXPECT_NEAR(body->Velocity().y, 0, 0.01f);
  EXPECT_GT(body->transform().Up().y, 0.999f);  // upright
}

// Slices one triangle in a small world's object and checks the pieces.
class ModifyBoatMeshTest : public ::testing::Test {
 protected:
  std::vector<TriangleData> Slice(Vec3 a, Vec3 b, Vec3 c, int firstCorner) {
    Mesh mesh;
    mesh.vertices = {a, b, c};
    mesh.triangles = {firstCorner, (firstCorner + 1) % 3, (firstCorner + 2) % 3};
    ModifyBoatMesh slicer(object.transform, mesh);
    slicer.GenerateUnderwaterMesh(0);
    return slicer.underWaterTriangleData;
  }

  testing::GameWorld game;
  Object& object = game.world.CreateObject("Hull");
};

TEST_F(ModifyBoatMeshTest, PiecesKeepTheWindingAndMeetTheWaterLineAtHeightZero) {
  struct Case {
    const char* name;
    Vec3 a, b, c;
    std::size_t pieces;
    float submergedShare;  // of the triangle's area
  };
  const Case cases[] = {
      {"one corner above", {0, 1, 0}, {1, -1, 0}, {-1, -1, 0}, 2, 0.75f},
      {"two corners above", {0, -1, 0}, {-1, 1, 0}, {1, 1, 0}, 1, 0.25f},
      {"all below", {0, -1, 0}, {1, -2, 0}, {-1, -2, 0}, 1, 1},
      {"all above", {0, 1, 0}, {1, 2, 0}, {-1, 2, 0}, 0, 0},
      {"a corner on the water line", {0, 0, 0}, {1, -1, 0}, {-1, 1, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    const Vec3 cross = Cross(c.b - c.a, c.c - c.a);
    const Vec3 normal = cross / cross.Magnitude();
    const float area = cross.Magnitude() / 2;
    // Every corner may come first in the index list: the result must not depend on it.
    for (int first = 0; first < 3; ++first) {
      SCOPED_TRACE(::testing::Message() << c.name << ", corner " << first << " first");
      const std::vector<TriangleData> pieces = Slice(c.a, c.b, c.c, first);
      ASSERT_EQ(pieces.size(), c.pieces);
      float submerged = 0;
      for (const TriangleData& piece : pieces) {
        EXPECT_GT(Dot(piece.normal, normal), 0.9999f);
        submerged += piece.area;
        for (const Vec3 corner : {piece.p1, piece.p2, piece.p3}) {
          // A corner is either one of the source's below water or a new one on the line.
          const bool original = corner == c.a || corner == c.b || corner == c.c;
          if (!original) {
            EXPECT_NEAR(corner.y, 0, 1e-6f);
          }
          EXPECT_LE(corner.y, 1e-6f);
        }
        EXPECT_NEAR(piece.distanceToSurface, std::fabs(piece.center.y), 1e-6f);
      }
      EXPECT_NEAR(submerged, c.submergedShare * area, 1e-5f);
    }
  }
}

}  // namespace
}  // namespace roam
