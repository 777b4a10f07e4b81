/*
 * Dents a test car and measures the damage on its mesh vertices. Crashes go through physics, with
 * a wall stopping the car and CarDamage moving vertices if the blow is hard enough. Other blows
 * are passed straight to ApplyImpact, which reports whether it made a dent. SetUp keeps the
 * undamaged vertices, and both dents and Repair are checked against them.
 */
#include "platform/controllers/car_damage.h"

#include <gtest/gtest.h>

#include <vector>

#include "controller_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_filter.h"

namespace roam::platform {
namespace {

class ControllerCarDamage : public testing::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    car = &BuildTestCar(world, {0, 0.6f, 0});
    damage = car->GetComponent<CarDamage>();
    Run(0.5f);
    ASSERT_NE(damage->bodyMesh.Get(), nullptr);
    original = Vertices();
  }

  // Returns a copy, so `original` keeps its values when the mesh is dented later.
  std::vector<Vec3> Vertices() const { return damage->bodyMesh->mesh().vertices; }
  int MovedVertices() const {
    const auto now = Vertices();
    int moved = 0;
    // Compares exactly and by index, so it relies on dents moving vertices without adding,
    // dropping or reordering them.
    for (std::size_t i = 0; i < now.size(); ++i) moved += now[i] != original[i] ? 1 : 0;
    return moved;
  }
  // A wall across the road `distance` ahead of the car.
  void BuildWall(float distance) {
    Object& wall = world.CreateObject("Wall");
    // The wall is 1 thick and centred here, so its near face is 0.5 closer: 11.5 for a distance of
    // 12.
    wall.transform.SetPosition({0, 1, distance});
    wall.AddComponent<BoxCollider>().size = {20, 2, 1};
  }

  Object* car = nullptr;
  CarDamage* damage = nullptr;
  std::vector<Vec3> original;
};

TEST_F(ControllerCarDamage, CrashDentsTheFrontAndRepairRestoresIt) {
  BuildWall(12);
  car->GetComponent<RigidBody>()->SetVelocity({0, 0, 15});
  Run(2.0f);
  ASSERT_TRUE(damage->IsDamaged());
  EXPECT_GT(MovedVertices(), 0);
  EXPECT_GT(damage->Deformation, 0.02f);
  EXPECT_LE(damage->Deformation, damage->maxDeformation + 1e-4f);
  // The dent is at the front, pushed backwards.
  const auto dented = Vertices();
  for (std::size_t i = 0; i < dented.size(); ++i) {
    if (dented[i] == original[i]) continue;
    EXPECT_GT(original[i].z, 0.5f) << "vertex " << i << " is not on the front";
    EXPECT_LE(dented[i].z, original[i].z + 1e-4f);
  }

  damage->Repair();
  // Exact equality: no rounding error from the dent may be left behind.
  EXPECT_EQ(Vertices(), original);
  EXPECT_FALSE(damage->IsDamaged());
  EXPECT_EQ(damage->Deformation, 0);
}

TEST_F(ControllerCarDamage, SoftBumpLeavesNoMark) {
  BuildWall(6);
  // At 3 the car covers at most 9 in three seconds, enough to reach the wall's face at 5.5 but too
  // slow to dent.
  car->GetComponent<RigidBody>()->SetVelocity({0, 0, 3});
  Run(3.0f);
  EXPECT_FALSE(damage->IsDamaged());
  EXPECT_EQ(MovedVertices(), 0);
}

TEST_F(ControllerCarDamage, ImpactDentsOnlyAroundItsPointAndAddsUp) {
  // ApplyImpact takes a world point, so the spot on the side is converted from the car's own
  // space.
  const Vec3 side = car->transform.TransformPoint({0.9f, 0.3f, 0});
  struct Case {
    float speed;
    bool dents;
  };
  // The blow just under the threshold must not count: the one at 20 and the 30 repeated ones below
  // make up the 31 in ImpactCount.
  for (const Case c : {Case{damage->impactThreshold - 0.1f, false}, Case{20, true}}) {
    EXPECT_EQ(damage->ApplyImpact(side, {c.speed, 0, 0}), c.dents) << c.speed;
  }
  const int afterOne = MovedVertices();
  EXPECT_GT(afterOne, 0);
  const auto dented = Vertices();
  for (std::size_t i = 0; i < dented.size(); ++i) {
    if (dented[i] == original[i]) continue;
    // The radius is a world distance, measured from where the vertex was before the blow.
    const Vec3 world = damage->bodyMesh->transform().TransformPoint(original[i]);
    EXPECT_LT(Distance(world, side), damage->dentRadius) << i;
  }
  // Repeated blows deepen the dent but never past the deformation limit.
  for (int i = 0; i < 30; ++i) damage->ApplyImpact(side, {40, 0, 0});
  EXPECT_EQ(damage->ImpactCount, 31);
  EXPECT_NEAR(damage->Deformation, damage->maxDeformation, 1e-3f);
  damage->Repair();
  EXPECT_EQ(Vertices(), original);
}

}  // namespace
}  // namespace roam::platform
