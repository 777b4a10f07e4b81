#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

#include "platform/scenario/scenario.h"

namespace roam {

// The game's name for a keyboard key, or "" for keys the game does not know.
std::string_view KeyNameOf(SDL_Keycode key);

// What one window event does to the game's input, as scenario steps (so a session can be
// written down and replayed exactly). With `mouseAsTouch` the left mouse button acts as a
// finger, as on a handheld device. `screenHeight` flips the window's top-left origin to
// the game's bottom-left one.
void StepsOf(const SDL_Event& event, int screenHeight, bool mouseAsTouch,
             std::vector<platform::Scenario::Step>& out);

// A step of a kind with its value, as a file would hold it.
platform::Scenario::Step InputStep(platform::Scenario::Action action, nlohmann::ordered_json body);

}  // namespace roam
