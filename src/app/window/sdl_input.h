#pragma once

#include <SDL.h>

#include <string_view>

namespace roam::platform {
class Input;
}

namespace roam {

// The game's name for a keyboard key, or "" for keys the game does not know.
std::string_view KeyNameOf(SDL_Keycode key);

// Feeds one window event to the game's input. With `mouseAsTouch` the left mouse button
// acts as a finger, as on a handheld device. `screenHeight` flips the window's top-left
// origin to the game's bottom-left one.
void FeedEvent(const SDL_Event& event, platform::Input& input, int screenHeight, bool mouseAsTouch);

}  // namespace roam
