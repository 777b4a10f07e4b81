/*
 * Flies a test helicopter over flat ground and checks how its controller turns the driver, health,
 * slider, axes and sticks into engine force, lift and tilt. The slider changes the engine force
 * step by step, and that force sets the lift. A test therefore sets HasDriver first, since without
 * a driver the force is cut to zero. Force and slider values are written directly to start from a
 * known state.
 */
#include "platform/controllers/helicopter_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "controller_fixture.h"
#include "platform/controllers/on_screen_sticks.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"

namespace roam::platform {
namespace {

class ControllerHelicopter : public testing::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    heli = &BuildTestHelicopter(world, {0, 0.3f, 0});
    controller = heli->GetComponent<HelicopterController>();
    body = heli->GetComponent<RigidBody>();
    Object& ui = world.CreateObject("Ui");
    ui.AddComponent<Canvas>();
    slider = &ui.AddComponent<Slider>();
    slider->SetRange(-1, 1);
    controller->EngineSlider = slider;
    Run(1.0f);
  }
  // One step of 0.02 s, so that the engine force changes exactly once between setting a case and
  // reading it.
  void Step() { Run(0.02f); }

  Object* heli = nullptr;
  HelicopterController* controller = nullptr;
  RigidBody* body = nullptr;
  Slider* slider = nullptr;
};

TEST_F(ControllerHelicopter, EngineForceIsHeldInItsBoundsThenChangedByTheSlider) {
  controller->HasDriver = true;
  struct Case {
    float before, slider, after;
  };
  // The force is first clamped to 10..200 and only then changed, by the slider value when positive
  // and by twice the value when negative. So 5 with the slider at −1 becomes 10 and then 8, and
  // 201 with the slider at 1 becomes 200 and then 201. The result may thus lie just outside the
  // bounds until the next step.
  for (const Case c : {Case{0, 0, 10}, Case{0, 0.5f, 10.5f}, Case{50, 1, 51},
                       Case{50, -0.25f, 49.5f}, Case{50, 0, 50}, Case{5, -1, 8}, Case{200, 1, 201},
                       Case{201, 1, 201}, Case{250, 0, 200}, Case{10.5f, -1, 8.5f}}) {
    SCOPED_TRACE(c.before);
    SCOPED_TRACE(c.slider);
    controller->EngineForce = c.before;
    slider->SetValue(c.slider);
    Step();
    EXPECT_FLOAT_EQ(controller->EngineForce, c.after);
  }
}

TEST_F(ControllerHelicopter, SliderAboveZeroClimbsAndZeroNearTheMiddleHovers) {
  controller->HasDriver = true;
  controller->EngineForce = controller->hoverEngineForce;
  slider->SetValue(1);
  Run(2.0f);
  EXPECT_GT(heli->transform.Position().y, 2.0f) << "climbs";
  EXPECT_GT(controller->EngineForce, controller->hoverEngineForce);
  // Two seconds of full slider have raised the force, so it is put back before the hover is
  // measured.
  controller->EngineForce = controller->hoverEngineForce;
  slider->SetValue(0);
  Run(3.0f);  // the climb dies away under drag
  const float height = heli->transform.Position().y;
  Run(3.0f);
  EXPECT_NEAR(heli->transform.Position().y, height, 1.0f) << "hovers";
  EXPECT_NEAR(controller->EngineForce, controller->hoverEngineForce, 1e-3f);
  // Hovering means that lift equals weight, mass times 9.81.
  EXPECT_NEAR(controller->Lift(), body->mass * 9.81f, 1.0f);
}

TEST_F(ControllerHelicopter, NoDriverOrNoHealthCutsTheEngineAndTheControls) {
  // The first pass has health but no driver, the second a driver but no health, so each lack must
  // cut the engine by itself.
  for (const bool driver : {false, true}) {
    SCOPED_TRACE(driver);
    controller->HasDriver = driver;
    controller->Health = driver ? 0.0f : 1.0f;
    controller->EngineForce = 150;
    slider->SetValue(1);
    Hold("Vertical", 1);
    body->SetAngularVelocity({});
    Step();
    EXPECT_EQ(controller->EngineForce, 0);
    Run(1.0f);
    EXPECT_EQ(controller->EngineForce, 0);
    EXPECT_LT(heli->transform.Position().y, 0.5f) << "stays on its skids";
    EXPECT_LT(body->AngularVelocity().Magnitude(), 0.05f) << "no tilt control";
  }
}

TEST_F(ControllerHelicopter, TiltsAndFliesForwardWithPitch) {
  controller->HasDriver = true;
  controller->EngineForce = 115;
  Run(3.0f);
  Hold("Vertical", 1);
  Run(3.0f);
  EXPECT_GT(heli->transform.Position().z, 5.0f);
  EXPECT_GT(Dot(body->Velocity(), Vec3::Forward()), 3.0f);
  // The forward vector points below the horizon when the nose is down, so its y is negated to make
  // that pitch positive.
  const float pitch = std::asin(-heli->transform.Forward().y) * kRad2Deg;
  EXPECT_GT(pitch, 5.0f) << "nose down";
  EXPECT_LT(pitch, controller->maxTilt + 5.0f);
}

TEST_F(ControllerHelicopter, DeflectedJoysticksTakeOverFromTheAxes) {
  const FlightSticks sticks = BuildPlaneDirections(world, slider->object());
  WireFlightSticks(*controller, *sticks.planeDirections);
  ASSERT_EQ(controller->TiltStick.Get(), sticks.flight);
  ASSERT_EQ(controller->YawStick.Get(), sticks.yaw);
  controller->HasDriver = true;

  // The axes are held opposite in sign to the sticks, so each input read below shows which source
  // it came from.
  Hold("Vertical", -1);
  Hold("Horizontal", 1);
  sticks.flight->SetInput({-0.5f, 0.25f});
  sticks.yaw->SetInput({0.75f, 0});
  Step();
  EXPECT_FLOAT_EQ(controller->RollInput, -0.5f);
  EXPECT_FLOAT_EQ(controller->PitchInput, 0.25f);
  EXPECT_FLOAT_EQ(controller->YawInput, 0.75f);

  sticks.planeDirections->SetActive(false);  // hidden on keyboard builds: the axes count
  Step();
  EXPECT_FLOAT_EQ(controller->RollInput, 1);
  EXPECT_FLOAT_EQ(controller->PitchInput, -1);
  EXPECT_FLOAT_EQ(controller->YawInput, 0);

  // Shown but at rest (a desktop screen showing the sticks): the keys fly it.
  sticks.planeDirections->SetActive(true);
  sticks.flight->SetInput({});
  sticks.yaw->SetInput({});
  Hold("Horizontal", -1);
  world.input().PressKey("E");
  Step();
  EXPECT_FLOAT_EQ(controller->RollInput, -1);
  // Vertical is still held at −1 from the start, so pitch follows the axis again now that the
  // stick is centred.
  EXPECT_FLOAT_EQ(controller->PitchInput, -1);
  EXPECT_FLOAT_EQ(controller->YawInput, 1);
}

}  // namespace
}  // namespace roam::platform
