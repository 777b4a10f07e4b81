/*
 * Checks which bounding balls a camera's view volume touches, and where a model's bounding ball
 * lands in the world. The first two tests build a CameraView, make a ViewFrustum from its
 * view-projection matrix and run a table of balls through it, once for a perspective camera and
 * once for an orthographic one. The last test needs no camera and passes model matrices straight
 * to PlaceBounds.
 */
#include "app/window/view_frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/window/camera_view.h"
#include "app/window/draw_pose.h"

namespace roam {
namespace {

using namespace roam::platform;

struct BallCase {
  const char* what;
  glm::vec3 centre;
  float radius;
  bool touches;
};

// Uses EXPECT, so one wrong row doesn't hide the rest; the row's text names it in the failure.
void ExpectCases(const ViewFrustum& frustum, std::initializer_list<BallCase> cases) {
  for (const BallCase& c : cases) {
    EXPECT_EQ(frustum.Touches(c.centre, c.radius), c.touches) << c.what;
  }
}

// A camera at the origin looking along +z, 90° high over a square picture, seeing 1 to 100 m.
TEST(ViewFrustumTest, APerspectiveCameraSeesBallsInsideOrReachingIntoItsPyramid) {
  const CameraView view =
      MakeView(Vec3(0, 0, 0), Quat::Identity(), 90, 1, 100, false, 5, Rect(0, 0, 100, 100));
  // The side planes slope at 45°, so a ball's gap to one is its sideways overshoot divided by √2.
  // At x = -14 that is 4 / 1.41 = 2.8 m, more than the radius of 1; at x = -10.5 it is 0.35 m, so
  // the ball touches.
  ExpectCases(ViewFrustum(view.viewProjection),
              {
                  {"straight ahead", {0, 0, 10}, 0.5f, true},
                  {"behind the eye", {0, 0, -10}, 0.5f, false},
                  {"behind, big enough to reach round the eye", {0, 0, -3}, 5, true},
                  {"nearer than the near plane", {0, 0, 0.2f}, 0.1f, false},
                  {"past the far plane", {0, 0, 110}, 5, false},
                  {"past the far plane, reaching back into view", {0, 0, 103}, 5, true},
                  // At 10 m ahead the picture's edges are 10 m to each side.
                  {"well left of the picture", {-14, 0, 10}, 1, false},
                  {"just outside the left edge, its side inside", {-10.5f, 0, 10}, 1, true},
                  {"above the top edge", {0, 15, 10}, 1, false},
                  {"below the bottom edge", {0, -15, 10}, 1, false},
                  {"a point on the right edge", {10, 0, 10}, 0, true},
              });
}

// The sun's box over a shadow area 20 m across, seen from high up as an orthographic view.
TEST(ViewFrustumTest, AnOrthographicBoxHasFlatSidesAndEnds) {
  // The tiny z keeps the view direction from being exactly parallel to world up, which would leave
  // the turn about it undefined. The size of 10 is half the area's width: a ball at x = 12 with
  // radius 1 stops at 11, outside, while one at 10.5 reaches in to 9.5.
  const CameraView view = MakeView(Vec3(0, 50, 0), Quat::LookRotation(Vec3(0, -1, 0.001f)), 60,
                                   0.1f, 100, true, 10, Rect(0, 0, 100, 100));
  ExpectCases(ViewFrustum(view.viewProjection),
              {
                  {"on the ground in the middle", {0, 0, 0}, 1, true},
                  {"in a corner of the area", {9.5f, 0, 9.5f}, 0.1f, true},
                  {"beside the area", {12, 0, 0}, 1, false},
                  {"beside it, reaching in", {10.5f, 0, 0}, 1, true},
                  {"under the far end", {0, -60, 0}, 1, false},
                  {"over the eye", {0, 60, 0}, 1, false},
              });
}

TEST(ViewFrustumTest, BoundsFollowTheModelsMoveTurnAndLongestStretch) {
  struct Case {
    const char* what;
    glm::mat4 model;
    glm::vec3 centre;
    float radius;
  };
  const glm::vec3 offCentre(1, 0, 0);
  // All rows start from a ball of radius 2 centred at (1, 0, 0). The radius grows by the largest
  // axis scale so the ball still encloses the model: 2 * 30 = 60, though the centre stays put
  // because x is unscaled.
  const Case cases[] = {
      {"unmoved", glm::mat4(1), offCentre, 2},
      {"moved", PoseMatrix(Vec3(10, 5, 0), Quat::Identity(), Vec3::One()), {11, 5, 0}, 2},
      {"turned a quarter round y",
       PoseMatrix(Vec3(0, 0, 0), Quat::Euler(0, 90, 0), Vec3::One()),
       {0, 0, -1},
       2},
      {"stretched on one axis", PoseMatrix(Vec3(0, 0, 0), Quat::Identity(), Vec3(1, 1, 30)),
       offCentre, 60},
      {"squashed on all",
       PoseMatrix(Vec3(0, 0, 0), Quat::Identity(), Vec3::One() * 0.5f),
       {0.5f, 0, 0},
       1},
  };
  for (const Case& c : cases) {
    glm::vec3 centre;
    float radius = 0;
    PlaceBounds(c.model, offCentre, 2, centre, radius);
    EXPECT_NEAR(glm::distance(centre, c.centre), 0, 1e-4f) << c.what;
    EXPECT_NEAR(radius, c.radius, 1e-4f) << c.what;
  }
}

}  // namespace
}  // namespace roam
