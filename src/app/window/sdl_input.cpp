/*
 * Translates SDL events into the scenario steps that stand for the game's input. StepsOf appends
 * none, one or several steps per event to the caller's list, naming keys through KeyNameOf and
 * wrapping each action with InputStep. It keeps no state between events, so presses and releases
 * are passed on as they come. Mouse and touch places are flipped to count y from the bottom.
 */
#include "app/window/sdl_input.h"

#include <array>
#include <string>

namespace roam {

using namespace roam::platform;

std::string_view KeyNameOf(SDL_Keycode key) {
  // The views returned point into these static arrays, built on the first call, so they stay valid
  // while the program runs.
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
  // SDL numbers a to z, 0 to 9 and F1 to F12 in unbroken runs, so the distance from the first is
  // the index: F5 is 4 past F1 and gives functions[4].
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
      // StepsOf takes an empty name as a key to ignore.
      return "";
  }
}

Scenario::Step InputStep(Scenario::Action action, nlohmann::ordered_json body) {
  Scenario::Step step;
  step.action = action;
  step.body = std::move(body);
  return step;
}

void StepsOf(const SDL_Event& event, int screenHeight, bool mouseAsTouch,
             std::vector<Scenario::Step>& out) {
  using A = Scenario::Action;
  // SDL counts y down from the top: in a window 720 high, y 100 becomes 620.
  auto toGame = [screenHeight](int x, int y) {
    return nlohmann::ordered_json::array({x, screenHeight - y});
  };
  // Touch down, move and up share this one id, so they read as one finger.
  static constexpr int kMouseFinger = 0;
  auto finger = [](nlohmann::ordered_json at) {
    return nlohmann::ordered_json{{"finger", kMouseFinger}, {"at", std::move(at)}};
  };
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat sends more key-downs while a key is held; the first is enough.
      if (event.key.repeat) break;
      const std::string_view name = KeyNameOf(event.key.keysym.sym);
      if (name.empty()) break;
      out.push_back(
          InputStep(event.type == SDL_KEYDOWN ? A::KeyDown : A::KeyUp, std::string(name)));
      break;
    }
    case SDL_MOUSEMOTION:
      out.push_back(InputStep(A::PointerMove, toGame(event.motion.x, event.motion.y)));
      // yrel is negated for the same flip: 5 pixels up arrives as -5 and goes out as 5.
      out.push_back(InputStep(A::MouseDelta, {event.motion.xrel, -event.motion.yrel}));
      if (mouseAsTouch && (event.motion.state & SDL_BUTTON_LMASK)) {
        out.push_back(InputStep(A::TouchMove, finger(toGame(event.motion.x, event.motion.y))));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const char* button = event.button.button == SDL_BUTTON_LEFT     ? "Mouse0"
                           : event.button.button == SDL_BUTTON_RIGHT  ? "Mouse1"
                           : event.button.button == SDL_BUTTON_MIDDLE ? "Mouse2"
                                                                      : nullptr;
      if (!button) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // The pointer moves first, so the press or release lands where it happened.
      out.push_back(InputStep(A::PointerMove, toGame(event.button.x, event.button.y)));
      out.push_back(InputStep(down ? A::ButtonDown : A::ButtonUp, button));
      if (mouseAsTouch && event.button.button == SDL_BUTTON_LEFT) {
        out.push_back(down ? InputStep(A::TouchDown, finger(toGame(event.button.x, event.button.y)))
                           : InputStep(A::TouchUp, {{"finger", kMouseFinger}}));
      }
      break;
    }
    case SDL_WINDOWEVENT:
      // Keys let go while another window has the focus send no event here, so everything held is
      // released at once.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        out.push_back(InputStep(A::ReleaseAll, true));
      break;
    default:
      break;
  }
}

}  // namespace roam
