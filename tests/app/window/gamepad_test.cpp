// A controller's sticks, trigger and A button become the game's axes and buttons.
#include "app/window/gamepad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roam {
namespace {

using platform::Scenario;

// Scales -1 to 1 onto SDL's signed 16-bit range, so 1 becomes 32767 and 0.1 becomes 3276.
SDL_Event AxisMotion(Uint8 axis, float value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = static_cast<Sint16>(value * 32767);
  return e;
}

SDL_Event Button(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  return e;
}

// "axis Horizontal=0.8", "button_down Fire1", ...: what a list of steps says.
std::string Said(const std::vector<Scenario::Step>& steps) {
  std::string text;
  for (const auto& step : steps) {
    text += (text.empty() ? "" : "; ") + std::string(Scenario::ActionName(step.action)) + " " +
            step.body.dump();
  }
  return text;
}

TEST(GamepadTest, SticksTriggerAndButtonsDriveTheGamesControls) {
  Gamepads pads;
  struct Case {
    SDL_Event event;
    std::string steps;
  };
  // The rows are one continuous story and their order matters. The 0.05 gives null only because
  // the stick was pushed before, and the trigger at 0.45 says nothing only because it went down at
  // 0.7: it lets go at a lower point than it presses. The long 0.6000000238418579 is the float 0.6
  // widened to a double.
  const Case cases[] = {
      {AxisMotion(SDL_CONTROLLER_AXIS_LEFTX, 0.1f), ""},  // resting a little off centre
      {AxisMotion(SDL_CONTROLLER_AXIS_LEFTX, 1), R"(axis {"Horizontal":1.0})"},
      {AxisMotion(SDL_CONTROLLER_AXIS_LEFTY, -1), R"(axis {"Vertical":1.0})"},  // pushed up
      {AxisMotion(SDL_CONTROLLER_AXIS_LEFTX, 0.05f), R"(axis {"Horizontal":null})"},
      {AxisMotion(SDL_CONTROLLER_AXIS_RIGHTX, 1), R"(axis {"Mouse X":0.6000000238418579})"},
      {AxisMotion(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.7f), R"(button_down "Fire1")"},
      {AxisMotion(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.45f), ""},  // still held
      {AxisMotion(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.1f), R"(button_up "Fire1")"},
      {Button(SDL_CONTROLLER_BUTTON_A, true), R"(button_down "Jump")"},
      {Button(SDL_CONTROLLER_BUTTON_A, false), R"(button_up "Jump")"},
      {Button(SDL_CONTROLLER_BUTTON_B, true), ""},
  };
  for (const Case& c : cases) {
    // A new list for each event, so the text shows what this event alone added. An empty text
    // means that the event was ignored or changed nothing.
    std::vector<Scenario::Step> steps;
    pads.Handle(c.event, steps);
    EXPECT_EQ(Said(steps), c.steps);
  }
}

}  // namespace
}  // namespace roam
