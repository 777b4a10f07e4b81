/*
 * Turns SDL controller events into the same scenario steps other input produces, appended to the
 * caller's list. Handle opens and closes pads as they come and go, and sends stick motion through
 * MoveAxis, which reports only changes. Axis values and the trigger's held flag are shared by all
 * open pads, so the latest event wins whichever pad sent it.
 */
#include "app/window/gamepad.h"

#include <algorithm>
#include <cmath>

#include "app/window/sdl_input.h"

namespace roam {

using namespace roam::platform;

namespace {

// Sticks rest a little off centre.
constexpr float kDeadZone = 0.18f;
// A right stick held over is a mouse moved about 6 px a frame (at the game's mouse scale).
constexpr float kLookScale = 0.6f;
// The trigger counts as pressed past this much, and as let go below the lower mark.
constexpr float kTriggerDown = 0.5f;
// The gap between the marks stops a trigger hovering near one of them from firing repeatedly: once
// pressed at 0.51, it stays held at 0.4.
constexpr float kTriggerUp = 0.35f;

float Normalised(Sint16 raw) {
  // The raw range reaches -32768, which would come out just below -1 without the clamp.
  return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

Gamepads::Gamepads() {
  ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Gamepads::~Gamepads() {
  for (SDL_GameController* controller : open_) SDL_GameControllerClose(controller);
  // Runs only if the start succeeded, since SDL counts starts and quits of a subsystem. The pads
  // must be closed before it.
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::MoveAxis(Axis& axis, float raw, float scale, std::vector<Scenario::Step>& out) {
  // The dead zone is cut off, not rescaled, and is tested before scaling: a right stick at 0.5
  // gives 0.3, one at 0.17 gives 0.
  const float value = std::abs(raw) < kDeadZone ? 0 : raw * scale;
  // Repeats add no step, so jitter inside the dead zone stays silent.
  if (value == axis.value) return;
  axis.value = value;
  nlohmann::ordered_json body;
  if (value == 0) {
    body[axis.name] = nullptr;
  } else {
    body[axis.name] = value;
  }
  out.push_back(InputStep(Scenario::Action::Axis, std::move(body)));
}

void Gamepads::Handle(const SDL_Event& event, std::vector<Scenario::Step>& out) {
  using A = Scenario::Action;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index; for a removed one it is an instance id,
      // hence the different lookup below.
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        open_.push_back(controller);
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
      std::erase(open_, gone);
      if (gone) SDL_GameControllerClose(gone);
      // Whatever it held is let go.
      for (Axis& axis : axes_) MoveAxis(axis, 0, 1, out);
      out.push_back(InputStep(A::ReleaseAll, true));
      // Without this the next trigger pull would be taken as still held and send no press.
      fireHeld_ = false;
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
        out.push_back(InputStep(
            event.type == SDL_CONTROLLERBUTTONDOWN ? A::ButtonDown : A::ButtonUp, "Jump"));
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      const float v = Normalised(event.caxis.value);
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          MoveAxis(axes_[0], v, 1, out);
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          MoveAxis(axes_[1], -v, 1, out);  // the stick's y runs down, the game's up
          break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
          MoveAxis(axes_[2], v, kLookScale, out);
          break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
          MoveAxis(axes_[3], -v, kLookScale, out);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          // Acts only on crossing a mark, so one pull gives one press and one release however many
          // motion events arrive.
          if (!fireHeld_ && v > kTriggerDown) {
            fireHeld_ = true;
            out.push_back(InputStep(A::ButtonDown, "Fire1"));
          } else if (fireHeld_ && v < kTriggerUp) {
            fireHeld_ = false;
            out.push_back(InputStep(A::ButtonUp, "Fire1"));
          }
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace roam
