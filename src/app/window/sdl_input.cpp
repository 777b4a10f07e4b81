#include "app/window/sdl_input.h"

#include <array>
#include <string>

#include "platform/input/input.h"

namespace roam {

using namespace roam::platform;

std::string_view KeyNameOf(SDL_Keycode key) {
  static const std::array<std::string, 26> letters = [] {
    std::array<std::string, 26> names;
    for (int i = 0; i < 26; ++i)
      names[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('A' + i));
    return names;
  }();
  static const std::array<std::string, 10> digits = [] {
    std::array<std::string, 10> names;
    for (int i = 0; i < 10; ++i)
      names[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('0' + i));
    return names;
  }();
  static const std::array<std::string, 12> functions = [] {
    std::array<std::string, 12> names;
    for (int i = 0; i < 12; ++i) names[static_cast<std::size_t>(i)] = "F" + std::to_string(i + 1);
    return names;
  }();
  if (key >= SDLK_a && key <= SDLK_z) return letters[static_cast<std::size_t>(key - SDLK_a)];
  if (key >= SDLK_0 && key <= SDLK_9) return digits[static_cast<std::size_t>(key - SDLK_0)];
  if (key >= SDLK_F1 && key <= SDLK_F12) return functions[static_cast<std::size_t>(key - SDLK_F1)];
  switch (key) {
    case SDLK_SPACE:
      return "Space";
    case SDLK_ESCAPE:
      return "Escape";
    case SDLK_RETURN:
      return "Return";
    case SDLK_TAB:
      return "Tab";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_LSHIFT:
      return "LeftShift";
    case SDLK_RSHIFT:
      return "RightShift";
    case SDLK_LCTRL:
      return "LeftControl";
    case SDLK_RCTRL:
      return "RightControl";
    case SDLK_LALT:
      return "LeftAlt";
    case SDLK_RALT:
      return "RightAlt";
    case SDLK_UP:
      return "UpArrow";
    case SDLK_DOWN:
      return "DownArrow";
    case SDLK_LEFT:
      return "LeftArrow";
    case SDLK_RIGHT:
      return "RightArrow";
    default:
      return "";
  }
}

void FeedEvent(const SDL_Event& event, Input& input, int screenHeight, bool mouseAsTouch) {
  auto toGame = [screenHeight](int x, int y) {
    return Vec2(static_cast<float>(x), static_cast<float>(screenHeight - y));
  };
  constexpr int kMouseFinger = 0;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat) break;
      const std::string_view name = KeyNameOf(event.key.keysym.sym);
      if (name.empty()) break;
      if (event.type == SDL_KEYDOWN) {
        input.PressKey(name);
      } else {
        input.ReleaseKey(name);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      input.MovePointer(toGame(event.motion.x, event.motion.y));
      input.AddMouseDelta(
          Vec2(static_cast<float>(event.motion.xrel), static_cast<float>(-event.motion.yrel)));
      if (mouseAsTouch && (event.motion.state & SDL_BUTTON_LMASK)) {
        input.MoveTouch(kMouseFinger, toGame(event.motion.x, event.motion.y));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                         : event.button.button == SDL_BUTTON_RIGHT  ? 1
                         : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
      if (button < 0) break;
      const Vec2 at = toGame(event.button.x, event.button.y);
      input.MovePointer(at);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (down) {
        input.PressMouseButton(button);
      } else {
        input.ReleaseMouseButton(button);
      }
      if (mouseAsTouch && button == 0) {
        if (down) {
          input.BeginTouch(kMouseFinger, at);
        } else {
          input.EndTouch(kMouseFinger);
        }
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
      break;
    default:
      break;
  }
}

}  // namespace roam
