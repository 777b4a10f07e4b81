/*
 * Turns the text of a scenario file into a Scenario or into one error message. Parse first gets
 * the JSON tree and the line table, then hands each top-level field to a Checker, which validates
 * it and writes it straight into the Scenario, stopping at the first fault. Sorting the steps and
 * settling "until" wait until all fields are in, because fields may come in any order. Shape,
 * number range and path syntax are settled here, so the player can convert values without testing
 * them again. Whether a path finds anything in the world shows when its step runs.
 */
#include "platform/scenario/scenario.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/core/text_file.h"
#include "platform/input/input.h"
#include "platform/scenario/scene_path.h"

namespace roam::platform {
namespace {

using json = nlohmann::ordered_json;

struct ActionName {
  const char* key;
  Scenario::Action action;
};
// Read in both directions: Checker::Step looks up the action for a key, and Scenario::ActionName
// the key for an action. An action without a row cannot be written in a file. A new one also needs
// a case in Checker::Body and in ScenarioPlayer::Apply, since both switches let an unhandled
// action through as a success.
constexpr ActionName kActions[] = {
    {"place", Scenario::Action::Place},
    {"key_down", Scenario::Action::KeyDown},
    {"key_up", Scenario::Action::KeyUp},
    {"button_down", Scenario::Action::ButtonDown},
    {"button_up", Scenario::Action::ButtonUp},
    {"axis", Scenario::Action::Axis},
    {"pointer_down", Scenario::Action::PointerDown},
    {"pointer_move", Scenario::Action::PointerMove},
    {"mouse_delta", Scenario::Action::MouseDelta},
    {"touch_down", Scenario::Action::TouchDown},
    {"touch_move", Scenario::Action::TouchMove},
    {"touch_up", Scenario::Action::TouchUp},
    {"release_all", Scenario::Action::ReleaseAll},
    {"frame_dt", Scenario::Action::FrameDt},
    {"call", Scenario::Action::Call},
    {"set", Scenario::Action::Set},
    {"expect", Scenario::Action::Expect},
};

constexpr const char* kIntRange = "an integer here is 32-bit: -2147483648 to 2147483647";
constexpr const char* kFloatRange = "a number here is a 32-bit float: at most 3.4e38 either way";

// Bounds that keep a run finite and its numbers meaningful.
constexpr double kMaxSeconds = 86400;  // a day of game time, for "until" and "at"
constexpr double kMinFrameDt = 0.0001;
constexpr double kMaxFrameDt = 1;
constexpr int kMaxScreenSide = 16384;

// Why a number cannot become the 32-bit value the game gets, or null when it can: whole
// numbers become integers (refused rather than wrapped), others floats (refused rather than
// turned infinite).
const char* RangeFault(const json& v) {
  // Unsigned comes first because is_number_integer is true for unsigned values as well. Read as
  // int64, 18446744073709551615 would turn into -1 and pass the test below.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= INT32_MAX ? nullptr : kIntRange;
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    return i >= INT32_MIN && i <= INT32_MAX ? nullptr : kIntRange;
  }
  // Compared as a double, before any narrowing: 1e39 is still finite here and gets refused.
  if (v.is_number_float()) return std::abs(v.get<double>()) <= FLT_MAX ? nullptr : kFloatRange;
  return nullptr;
}

// A number of seconds within [low, high].
bool Seconds(const json& v, double low, double high) {
  return v.is_number() && v.get<double>() >= low && v.get<double>() <= high;
}

// A screen side: a whole number of pixels, checked as written before it becomes an int.
bool ScreenSide(const json& v) {
  if (!v.is_number()) return false;
  // Going through double lets 1920 and 1920.0 both pass, while 0, 1920.5 and 20000 fail. What
  // passes converts to int exactly.
  const double side = v.get<double>();
  return side >= 1 && side <= kMaxScreenSide && std::floor(side) == side;
}

// The elements may be integers or floats. Their size is not looked at here, which is left to
// Ranges.
bool IsVec(const json& v, std::size_t n) {
  if (!v.is_array() || v.size() != n) return false;
  return std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); });
}

// Validates JSON and fills the Scenario as it goes. Its methods return true, or false after Fail
// has set the error, so callers chain them with && and || and stop at the first false. After a
// failure the Scenario may be partly filled, and Parse then discards it.
class Checker {
 public:
  Checker(Scenario& scenario, std::string& error) : s_(scenario), error_(error) {}

  // Returns false so that a caller can report and leave in one expression, as in "condition ||
  // Fail(...)".
  bool Fail(const std::string& pointer, const std::string& reason) {
    error_ = s_.Where(pointer) + ": " + reason;
    return false;
  }

  // Tests the syntax alone and throws the parsed path away. The player parses the texts of call,
  // set and expect again without looking at the result, so they must have passed here.
  bool Path(const std::string& pointer, const std::string& text) {
    ScenePath path;
    std::string reason;
    if (!ScenePath::Parse(text, path, reason))
      return Fail(pointer, "bad path " + JsonLines::Quote(text) + ": " + reason);
    return true;
  }

  // Every number in `value` (at `pointer`) fits the 32-bit value it becomes.
  bool Ranges(const std::string& pointer, const json& value) {
    // For arrays and objects RangeFault gives null, and the recursion below reaches their
    // elements. The pointer grows with it, so the message names the element at fault, such as
    // "/steps/2/set/Car.position/1".
    if (const char* fault = RangeFault(value)) return Fail(pointer, fault);
    if (value.is_array()) {
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (!Ranges(pointer + "/" + std::to_string(i), value[i])) return false;
      }
    } else if (value.is_object()) {
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!Ranges(pointer + "/" + JsonLines::Escape(it.key()), it.value())) return false;
      }
    }
    return true;
  }

  bool Step(const json& step, const std::string& pointer, Scenario::Step& out) {
    if (!step.is_object()) return Fail(pointer, "a step is an object with \"at\" and one action");
    // The contains test has to come first, because indexing a const JSON object with an absent key
    // is undefined.
    if (!step.contains("at") || !Seconds(step["at"], 0, kMaxSeconds)) {
      return Fail(pointer, "a step needs \"at\": seconds since the start, 0 to 86400 (a day)");
    }
    out.at = step["at"].get<double>();
    int actions = 0;
    for (auto it = step.begin(); it != step.end(); ++it) {
      const std::string& key = it.key();
      if (key == "at") continue;
      // A plain search gives the end of the table for an unknown key, so a misspelt action is an
      // error and not silently skipped.
      const auto* known = std::find_if(std::begin(kActions), std::end(kActions),
                                       [&key](const ActionName& a) { return key == a.key; });
      if (known == std::end(kActions)) {
        return Fail(pointer + "/" + JsonLines::Escape(key),
                    "unknown step " + JsonLines::Quote(key));
      }
      out.action = known->action;
      out.body = it.value();
      // Points at the action's value and not at the step, so later messages, including those of
      // the player, start from the action's own line.
      out.pointer = pointer + "/" + JsonLines::Escape(key);
      ++actions;
    }
    // Counted after the loop: a step with just "at" gives 0 and one with both "set" and "call"
    // gives 2, and either is refused.
    if (actions != 1) return Fail(pointer, "a step has exactly one action besides \"at\"");
    // Body runs first for its more specific message. Ranges then covers each number inside the
    // body, whatever the action, which is what allows plain get<int> and get<float> calls at run
    // time.
    return Body(out) && Ranges(out.pointer, out.body);
  }

  bool Body(const Scenario::Step& step) {
    const json& b = step.body;
    const std::string& p = step.pointer;
    switch (step.action) {
      case Scenario::Action::KeyDown:
      case Scenario::Action::KeyUp:
        // The type test guards the get, which throws on a value that is not a string. The other
        // actions below keep the same order.
        if (!b.is_string() || !Input::IsKeyName(b.get<std::string>())) {
          return Fail(p, "unknown key " + b.dump() +
                             " (keys are named like \"Y\", \"0\", \"Space\", \"LeftShift\")");
        }
        return true;
      case Scenario::Action::ButtonDown:
      case Scenario::Action::ButtonUp:
        if (!b.is_string() || !Input::IsButtonName(b.get<std::string>())) {
          return Fail(
              p, "unknown button " + b.dump() + " (\"Jump\", \"Fire1\", \"Mouse0\"..\"Mouse2\")");
        }
        return true;
      case Scenario::Action::Axis:
        if (!b.is_object() || b.empty()) return Fail(p, "axis takes {\"Name\": value}");
        for (const auto& [name, value] : b.items()) {
          if (!Input::IsAxisName(name)) {
            return Fail(p + "/" + JsonLines::Escape(name),
                        "unknown axis " + JsonLines::Quote(name));
          }
          // Null is a real instruction here: the player clears the axis override for it, and sets
          // one for a number.
          if (!value.is_number() && !value.is_null()) {
            return Fail(p + "/" + JsonLines::Escape(name),
                        "an axis value is a number (or null: back to the keys)");
          }
        }
        return true;
      case Scenario::Action::PointerDown:
      case Scenario::Action::PointerMove:
        if (!IsVec(b, 2)) return Fail(p, "the pointer goes to [x, y] in screen pixels");
        return true;
      case Scenario::Action::MouseDelta:
        if (!IsVec(b, 2)) return Fail(p, "mouse_delta takes [dx, dy] in pixels");
        return true;
      case Scenario::Action::TouchDown:
      case Scenario::Action::TouchMove:
      case Scenario::Action::TouchUp:
        // Lifting a finger needs no position, so "at" is required for touch_down and touch_move
        // alone.
        return Touch(p, b, step.action != Scenario::Action::TouchUp);
      case Scenario::Action::ReleaseAll:
        // A JSON comparison, so 1 and "true" are refused as well as false.
        if (b != true) return Fail(p, "release_all takes true");
        return true;
      case Scenario::Action::FrameDt:
        if (!Seconds(b, kMinFrameDt, kMaxFrameDt)) {
          return Fail(p, "frame_dt is the frame delta from here on, 0.0001 to 1 s");
        }
        return true;
      case Scenario::Action::Call:
        if (!b.is_string()) return Fail(p, "call takes \"OBJECT/Component.Operation\"");
        return Path(p, b.get<std::string>());
      case Scenario::Action::Set:
        if (!b.is_object() || b.empty()) return Fail(p, "set takes {\"path\": value}");
        for (const auto& [path, value] : b.items()) {
          const std::string vp = p + "/" + JsonLines::Escape(path);
          if (!Path(vp, path)) return false;
          // These are the kinds that the player's ToValue can convert. It treats whatever is not a
          // boolean, number or string as three numbers, so null or a shorter array must be stopped
          // here.
          if (!(value.is_boolean() || value.is_number() || value.is_string() || IsVec(value, 3))) {
            return Fail(vp, "a value is true/false, a number, text or [x, y, z]");
          }
        }
        return true;
      case Scenario::Action::Expect:
        if (!b.is_object() || b.empty()) return Fail(p, "expect takes {\"path\": wanted}");
        for (const auto& [path, wanted] : b.items()) {
          const std::string vp = p + "/" + JsonLines::Escape(path);
          if (!Path(vp, path)) return false;
          if (!Wanted(vp, wanted)) return false;
        }
        return true;
      case Scenario::Action::Place:
        return Place(p, b);
    }
    return true;
  }

  bool Touch(const std::string& p, const json& b, bool needsPlace) {
    if (!b.is_object() || !b.contains("finger") || !b["finger"].is_number_integer()) {
      return Fail(p, "a touch needs \"finger\": its number");
    }
    if (needsPlace && (!b.contains("at") || !IsVec(b["at"], 2))) {
      return Fail(p, "a touch needs \"at\": [x, y] in screen pixels");
    }
    return true;
  }

  bool Wanted(const std::string& p, const json& w) {
    if (w.is_boolean() || w.is_number() || w.is_string() || IsVec(w, 3)) return true;
    // Length tells the array forms apart: [1, 2, 3] is a vector, [10, 0.5] is 10 within 0.5, and
    // [[1, 2, 3], 0.5] is a vector with a tolerance.
    if (w.is_array() && w.size() == 2 && (w[0].is_number() || IsVec(w[0], 3)) && w[1].is_number()) {
      return true;
    }
    // One bound is enough, but an empty object is refused because it would check nothing.
    if (w.is_object() && !w.empty()) {
      for (const auto& [k, v] : w.items()) {
        if ((k != "min" && k != "max") || !v.is_number()) {
          return Fail(p, "bounds are {\"min\": a, \"max\": b} with numbers");
        }
      }
      return true;
    }
    return Fail(p, "wanted is a value, [value, tolerance] or {\"min\": a, \"max\": b}");
  }

  bool Place(const std::string& p, const json& b) {
    if (!b.is_object() || !b.contains("object") || !b["object"].is_string()) {
      return Fail(p, "place needs \"object\"");
    }
    const bool hasPosition = b.contains("position");
    const bool hasAt = b.contains("at");
    // Equal flags mean both or neither were given. Exactly one must say where the object goes.
    if (hasPosition == hasAt) return Fail(p, "place takes either \"position\" or \"at\"");
    // Goes through the fields that are present, so a misspelt optional one such as "ofset" is an
    // error and not an offset that goes missing.
    for (const auto& [k, v] : b.items()) {
      const std::string vp = p + "/" + JsonLines::Escape(k);
      if (k == "object" || k == "at") {
        if (!v.is_string()) return Fail(vp, "\"" + k + "\" is an object name or #tag");
      } else if (k == "position" || k == "offset" || k == "local_offset" || k == "euler") {
        if (!IsVec(v, 3)) return Fail(vp, "\"" + k + "\" is [x, y, z]");
      } else {
        return Fail(vp, "unknown place field " + JsonLines::Quote(k));
      }
    }
    if (b.contains("offset") && b.contains("local_offset")) {
      return Fail(p, "place takes \"offset\" or \"local_offset\", not both");
    }
    // An offset is measured from the "at" object, so beside an absolute position it would have
    // nothing to start from.
    if (hasPosition && (b.contains("offset") || b.contains("local_offset"))) {
      return Fail(p, "offsets go with \"at\"");
    }
    return true;
  }

  // One top-level field of the scenario, read into it.
  bool TopField(const std::string& key, const json& value) {
    // In the branches below, ok turns false together with the error text, and a field is stored
    // after its test has passed. A field that is absent from the file does not get here and keeps
    // the default from Scenario.
    const std::string p = "/" + JsonLines::Escape(key);
    bool ok = true;
    if (key == "world") {
      ok = value.is_string() || Fail(p, "\"world\" is a world name");
      if (ok) s_.world = value.get<std::string>();
    } else if (key == "start") {
      ok = (value == "loading" || value == "world") ||
           Fail(p, "\"start\" is \"loading\" or \"world\"");
      if (ok) s_.startAtLoading = value == "loading";
    } else if (key == "store") {
      ok = value.is_object() || Fail(p, "\"store\" is {\"KEY\": number}");
      // This loop is entered even when "store" has the wrong type. The tests on ok then keep the
      // first message from being overwritten.
      for (const auto& [k, v] : value.items()) {
        const std::string kp = p + "/" + JsonLines::Escape(k);
        if (ok && !v.is_number()) ok = Fail(kp, "a store value is a number");
        if (ok) ok = Ranges(kp, v);
      }
      if (ok) s_.store = value;
    } else if (key == "device") {
      if (value.is_string()) s_.device = ParseDeviceType(value.get<std::string>());
      // A value that is not text leaves the device empty, so the wrong type and an unknown name
      // end in the same message.
      ok = s_.device.has_value() ||
           Fail(p, "\"device\" is \"desktop\", \"handheld\" or \"console\"");
    } else if (key == "screen") {
      ok =
          (value.is_array() && value.size() == 2 && ScreenSide(value[0]) && ScreenSide(value[1])) ||
          Fail(p,
               "\"screen\" is [width, height], each a whole number of pixels from 1 "
               "to 16384");
      if (ok) s_.screen = std::pair(value[0].get<int>(), value[1].get<int>());
    } else if (key == "frame_dt") {
      ok = Seconds(value, kMinFrameDt, kMaxFrameDt) ||
           Fail(p, "\"frame_dt\" is seconds per frame, from 0.0001 to 1");
      if (ok) s_.frameDt = value.get<float>();
    } else if (key == "seed") {
      ok = value.is_number_integer() || Fail(p, "\"seed\" is an integer");
      // Skips Ranges because the seed is kept in 64 bits, so 3000000000 is accepted here though it
      // would be refused in a step.
      if (ok) s_.seed = value.get<std::uint64_t>();
    } else if (key == "until") {
      ok = Seconds(value, 0, kMaxSeconds) ||
           Fail(p, "\"until\" is seconds since the start, 0 to 86400 (a day)");
      if (ok) s_.until = value.get<double>();
    } else if (key == "trace") {
      ok = value.is_array() || Fail(p, "\"trace\" is a list of paths");
      for (std::size_t i = 0; ok && i < value.size(); ++i) {
        const std::string ip = p + "/" + std::to_string(i);
        ok = value[i].is_string() ? Path(ip, value[i].get<std::string>())
                                  : Fail(ip, "a trace entry is a path");
        if (ok) s_.trace.push_back(value[i].get<std::string>());
      }
    } else if (key == "steps") {
      ok = value.is_array() || Fail(p, "\"steps\" is a list");
      for (std::size_t i = 0; ok && i < value.size(); ++i) {
        Scenario::Step step;
        ok = Step(value[i], p + "/" + std::to_string(i), step);
        // Still in file order at this point. Parse sorts once the whole file has been read.
        if (ok) s_.steps.push_back(std::move(step));
      }
    } else if (key == "description" || key.starts_with("_")) {
      // notes for the reader
    } else {
      ok = Fail(p, "unknown field " + JsonLines::Quote(key));
    }
    return ok;
  }

 private:
  // Both are references to the caller's objects, so a Checker must not outlive them.
  Scenario& s_;
  std::string& error_;
};

}  // namespace

std::string_view Scenario::ActionName(Action action) {
  // The keys are string literals, so the returned view stays valid for the whole program.
  for (const auto& known : kActions) {
    if (known.action == action) return known.key;
  }
  return "";
}

std::string Scenario::Where(const std::string& pointer) const {
  return file + ":" + std::to_string(lines ? lines->LineOf(pointer) : 1);
}

std::optional<Scenario> Scenario::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text, error)) return std::nullopt;
  return Parse(text, path, error);
}

std::optional<Scenario> Scenario::Parse(const std::string& text, const std::string& file,
                                        std::string& error) {
  Scenario s;
  s.file = file;
  json root;
  JsonLines::Fault fault;
  // The table stays in the Scenario after loading, since the player calls Where for faults that
  // show up during the run.
  s.lines = JsonLines::Parse(text, root, fault);
  if (!s.lines) {
    error = file + ":" + std::to_string(fault.line) + ": malformed JSON: " + fault.reason;
    return std::nullopt;
  }
  Checker check(s, error);
  if (!root.is_object()) {
    check.Fail("", "a scenario is a JSON object");
    return std::nullopt;
  }
  // An ordered_json object keeps the order of the file, so the error reported is for the first bad
  // field from the top.
  for (const auto& [key, value] : root.items()) {
    if (!check.TopField(key, value)) return std::nullopt;
  }
  // Stability matters when a "set" and an "expect" share a time: the expectation must still run
  // after the change written above it.
  std::stable_sort(s.steps.begin(), s.steps.end(),
                   [](const Step& a, const Step& b) { return a.at < b.at; });
  if (!root.contains("until")) {
    // Depends on the sort, which puts the latest step at the back. Steps at 4, 1 and 2.5 give 4,
    // and with no steps the run ends at time 0.
    s.until = s.steps.empty() ? 0 : s.steps.back().at;
  }
  for (const Step& step : s.steps) {
    // The small margin absorbs rounding in the doubles. With "until" at 5, a step at 5 passes and
    // one at 5.1 is refused.
    if (step.at > s.until + 1e-9) {
      check.Fail(step.pointer, "step at " + std::to_string(step.at) + " s comes after \"until\"");
      return std::nullopt;
    }
  }
  return s;
}

}  // namespace roam::platform
