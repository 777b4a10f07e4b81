#include "water/endless_water_square.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../core/game_fixture.h"
#include "platform/jobs/job_pool.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/world.h"
#include "water/water_controller.h"

namespace roam {
namespace {

using namespace roam::platform;

// A boat (a bare object) and the sea following it, squares made from a plain template.
class EndlessWaterSquareTest : public ::testing::Test {
 protected:
  EndlessWaterSquareTest()
      : game([this](World& w) {
          boat = &w.CreateObject("Boat");
          boat->transform.SetPosition(boatStart);
          Object& sea = w.CreateObject("Sea");
          auto& water = sea.AddComponent<EndlessWaterSquare>();
          water.boatObj = boat;
          water.waterSqrObj = [](World& world) -> Object& {
            Object& square = world.CreateObject("WaterSquare");
            square.AddComponent<MeshFilter>();
            return square;
          };
        }) {}

  Object& Sea() { return *game.world.Find("Sea"); }
  // Lets the outstanding job hand back and the next upload happen.
  void SettleHeights() {
    game.world.GetService<JobPool>().CompleteAll();
    game.Frames(6);
  }

  Vec3 boatStart{12.5f, 0, 17.5f};
  Object* boat = nullptr;
  testing::GameWorld game;
};

TEST(WaterControllerTest, TheFlatSeaIsAtHeightZeroAndAPointsDistanceIsItsHeight) {
  EXPECT_EQ(WaterController::GetWaveYPos({30, 4, -7}, 12), 0);
  EXPECT_EQ(WaterController::DistanceToWater({30, -2, -7}, 12), -2);
  EXPECT_EQ(WaterController::DistanceToWater({0, 3.5f, 0}, 0), 3.5f);
}

TEST(SeaSnapTest, TheSeaSnapsToTheFineGridWithHalvesToEven) {
  struct Case {
    float boat, sea;
  };
  for (const Case c : {Case{12.5f, 10}, Case{17.5f, 20}, Case{-12.5f, -10}, Case{7.4f, 5},
                       Case{7.6f, 10}, Case{0, 0}}) {
    const Vec3 sea = EndlessWaterSquare::MoveWaterToBoat({c.boat, 9, c.boat}, {0, -3, 0}, 5);
    EXPECT_EQ(sea.x, c.sea) << c.boat;
    EXPECT_EQ(sea.z, c.sea) << c.boat;
    EXPECT_EQ(sea.y, -3) << "the sea keeps its own height";
  }
}

TEST_F(EndlessWaterSquareTest, NineFlatSquaresFollowTheBoatInWholeSteps) {
  game.Frames(1);
  EXPECT_EQ(Sea().transform.Position(), Vec3(10, 0, 20));
  SettleHeights();

  const auto squares = Sea().transform.Children();
  ASSERT_EQ(squares.size(), 9u);
  int total = 0;
  for (std::size_t s = 0; s < squares.size(); ++s) {
    const Object& square = *squares[s];
    const Mesh& mesh = *square.GetComponent<MeshFilter>()->sharedMesh;
    EXPECT_EQ(mesh.name, "Water Mesh");
    // The fine centre square first, 161 × 161 vertices; the coarse ones 33 × 33, a metre down.
    EXPECT_EQ(mesh.VertexCount(), s == 0 ? 161 * 161 : 33 * 33);
    const float height = s == 0 ? 0 : -1.0f;
    for (const Vec3& v : mesh.vertices) {
      ASSERT_EQ(square.transform.TransformPoint(v).y, height) << "square " << s;
    }
    total += mesh.VertexCount();
  }
  EXPECT_EQ(total, 34633);

  // The fine square covers the boat: its grid starts 400 m down and left of the sea.
  const Vec3 corner = squares[0]->transform.Position();
  EXPECT_EQ(corner, Vec3(10 - 400, 0, 20 - 400));

  boat->transform.SetPosition({1003, 2, -3});
  game.Frames(1);
  EXPECT_EQ(Sea().transform.Position(), Vec3(1005, 0, -5));
}

TEST_F(EndlessWaterSquareTest, OneHeightJobIsOutAtATimeAndItKeepsComingBack) {
  JobPool& jobs = game.world.GetService<JobPool>();
  game.Frames(1);
  Mesh& centre = *Sea().transform.Children()[0]->GetComponent<MeshFilter>()->sharedMesh;
  std::size_t most = 0;
  for (int frame = 0; frame < 120; ++frame) {
    // Spoil a height every half second; once the job is back, the upload puts it right.
    if (frame % 30 == 0) {
      if (frame > 0) {
        SettleHeights();
        EXPECT_EQ(centre.vertices[0].y, 0) << "no upload by frame " << frame;
      }
      centre.vertices[0].y = 7;
    }
    boat->transform.SetPosition({static_cast<float>(frame), 0, 0});
    game.Frames(1);
    most = std::max(most, jobs.OutstandingCount());
  }
  EXPECT_EQ(most, 1u);
  // The boat went on while the heights were worked out; the sea is where it is now.
  EXPECT_EQ(Sea().transform.Position(), Vec3(120, 0, 0));
}

}  // namespace
}  // namespace roam
