/*
 * Builds the on-screen sticks under a canvas and checks that they can be found by name, lie on
 * their proper halves of the screen and answer the pointer. The fixture builds them anew and runs
 * one frame before each test. Pointer input is queued on the world and takes effect through the
 * frames run after it, so each action is followed by a frame before a stick is read.
 */
#include "platform/controllers/on_screen_sticks.h"

#include <gtest/gtest.h>

#include "platform/controllers/joystick_knob.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layout.h"

namespace roam::platform {
namespace {

class ControllerSticks : public ::testing::Test {
 protected:
  void SetUp() override {
    ui = &world.CreateObject("GameController");
    ui->AddComponent<Canvas>();
    sticks = BuildOnScreenSticks(world, *ui);
    world.Frame(0.02f);
  }

  World world;
  Object* ui = nullptr;
  OnScreenSticks sticks;
};

TEST_F(ControllerSticks, BuildsTheSticksUnderTheNamesTheGameLooksFor) {
  ASSERT_NE(sticks.move, nullptr);
  ASSERT_NE(sticks.look, nullptr);
  ASSERT_NE(sticks.flight.planeDirections, nullptr);
  EXPECT_EQ(FindMoveStick(*ui), sticks.move);
  EXPECT_EQ(FindLookStick(*ui), sticks.look);
  EXPECT_EQ(sticks.flight.planeDirections->name, kPlaneDirectionsName);
  EXPECT_EQ(FindFlightStick(*sticks.flight.planeDirections), sticks.flight.flight);
  EXPECT_EQ(FindYawStick(*sticks.flight.planeDirections), sticks.flight.yaw);
  // Found even while hidden, as the game keeps the flight sticks off on foot.
  sticks.flight.planeDirections->SetActive(false);
  EXPECT_EQ(FindFlightStick(*sticks.flight.planeDirections), sticks.flight.flight);
  // An unknown name gives null, so a caller has to check the result.
  EXPECT_EQ(FindStick(*ui, "NoSuchStick"), nullptr);
}

TEST_F(ControllerSticks, LaidOutLeftAndRightWithoutOverlapping) {
  const auto move = ScreenRectOf(sticks.move->object());
  const auto look = ScreenRectOf(sticks.look->object());
  const auto flight = ScreenRectOf(sticks.flight.flight->object());
  const auto yaw = ScreenRectOf(sticks.flight.yaw->object());
  // A screen rectangle is optional, so all four must exist before any is dereferenced below.
  ASSERT_TRUE(move && look && flight && yaw);
  const float middle = static_cast<float>(world.device().screenWidth) / 2;
  EXPECT_LT(move->xMax(), middle);
  EXPECT_GT(look->xMin(), middle);
  EXPECT_GT(flight->xMin(), middle);
  EXPECT_LT(yaw->xMax(), middle);
  // Both of these sticks sit on the right half, so they are kept apart vertically instead.
  EXPECT_GT(flight->yMin(), look->yMax()) << "flight stick clear of the look stick";
}

TEST_F(ControllerSticks, APressDeflectsTheStickAndItsKnobFollows) {
  const auto rect = ScreenRectOf(sticks.move->object());
  ASSERT_TRUE(rect);
  const Vec2 centre = rect->Center();
  world.input().MovePointer(centre);
  world.input().PressMouseButton(0);
  // The press gets a frame of its own at the centre, so that the move after it is a drag starting
  // from rest.
  world.Frame(0.02f);
  world.input().MovePointer(centre + Vec2(1000, 0));  // far right: full deflection
  world.Frame(0.02f);
  EXPECT_NEAR(sticks.move->Horizontal(), 1, 1e-3f);
  EXPECT_NEAR(sticks.move->Vertical(), 0, 1e-3f);
  EXPECT_EQ(sticks.look->Horizontal(), 0) << "the other stick is untouched";
  const Object* knob = sticks.move->object().FindChild("Knob");
  ASSERT_NE(knob, nullptr);
  // The 1000 pixel drag is far beyond the stick's reach, so the knob stops at the radius while the
  // deflection stops at 1.
  EXPECT_NEAR(knob->GetComponent<RectTransform>()->anchoredPosition.x, sticks.move->radius, 1e-2f);

  world.input().ReleaseMouseButton(0);
  world.Frame(0.02f);
  world.Frame(0.02f);
  EXPECT_EQ(sticks.move->Horizontal(), 0);
  EXPECT_EQ(knob->GetComponent<RectTransform>()->anchoredPosition.x, 0);
}

}  // namespace
}  // namespace roam::platform
