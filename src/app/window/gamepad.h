#pragma once

#include <SDL.h>

#include <vector>

#include "platform/scenario/scenario.h"

namespace roam {

// Game controllers through SDL's game-controller interface, plugged in or out at any
// time. They drive the same controls as keyboard and mouse: the left stick the
// "Horizontal" and "Vertical" axes, the right stick "Mouse X" and "Mouse Y", A "Jump" and
// the right trigger "Fire1". A stick at rest hands its axes back to the keys and mouse.
class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Opens and closes controllers as they come and go, and turns their buttons and sticks
  // into input steps.
  void Handle(const SDL_Event& event, std::vector<platform::Scenario::Step>& out);
  int Count() const { return static_cast<int>(open_.size()); }

 private:
  struct Axis {
    const char* name;
    float value = 0;  // as last given to the game; 0 = handed back
  };
  void MoveAxis(Axis& axis, float raw, float scale, std::vector<platform::Scenario::Step>& out);

  bool ready_ = false;
  std::vector<SDL_GameController*> open_;
  Axis axes_[4] = {{"Horizontal"}, {"Vertical"}, {"Mouse X"}, {"Mouse Y"}};
  bool fireHeld_ = false;
};

}  // namespace roam
