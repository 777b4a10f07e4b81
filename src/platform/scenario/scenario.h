#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/device.h"
#include "platform/core/json_lines.h"

namespace roam::platform {

// A scenario file, checked for shape when loaded: what world to start, at what frame delta,
// and the timed steps to apply (see DESIGN.md for the format).
struct Scenario {
  enum class Action {
    Place,
    KeyDown,
    KeyUp,
    ButtonDown,
    ButtonUp,
    Axis,
    PointerDown,
    PointerMove,
    MouseDelta,
    TouchDown,
    TouchMove,
    TouchUp,
    ReleaseAll,
    FrameDt,
    Call,
    Set,
    Expect
  };
  struct Step {
    double at = 0;
    Action action = Action::Expect;
    nlohmann::ordered_json body;  // the action's value as written
    std::string pointer;          // JSON pointer of the action's value, for line numbers
  };

  std::string file;
  std::string world = "empty";
  bool startAtLoading = false;
  nlohmann::ordered_json store = nlohmann::ordered_json::object();
  std::optional<DeviceType> device;
  std::optional<std::pair<int, int>> screen;
  float frameDt = 0.02f;
  std::uint64_t seed = 1;
  double until = 0;
  std::vector<Step> steps;         // in order of `at`, file order among equals
  std::vector<std::string> trace;  // paths written every frame with --trace
  std::optional<JsonLines> lines;

  // The action's name as files write it ("key_down", "frame_dt", ...).
  static std::string_view ActionName(Action action);

  // "file:line: reason" for a place in the file.
  std::string Where(const std::string& pointer) const;

  // A bad file gives nullopt and "file:line: reason" in `error`.
  static std::optional<Scenario> Load(const std::string& path, std::string& error);
  static std::optional<Scenario> Parse(const std::string& text, const std::string& file,
                                       std::string& error);
};

}  // namespace roam::platform
