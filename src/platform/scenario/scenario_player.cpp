/*
 * Plays a checked Scenario against a World. ApplyDue carries out the steps whose time has come on
 * the scenario clock, in order, and Apply turns each into input calls, scene path reads and
 * writes, or a placement. Two kinds of trouble are kept apart: a step that cannot be carried out
 * sets the result's error and returns false, while an unmet expectation is added to the failures
 * and the run goes on. The conversions rely on the checks made when the scenario was loaded.
 */
#include "platform/scenario/scenario_player.h"

#include <cmath>
#include <cstdio>

#include "platform/math/mathf.h"
#include "platform/math/number_format.h"
#include "platform/physics/rigid_body.h"
#include "platform/scenario/scene_path.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

using json = nlohmann::ordered_json;

Value ToValue(const json& v) {
  if (v.is_boolean()) return v.get<bool>();
  // Must precede is_number, which is true for integers too and would turn a written 3 into a
  // float.
  if (v.is_number_integer()) return v.get<int>();
  if (v.is_number()) return v.get<float>();
  if (v.is_string()) return v.get<std::string>();
  // What is left has to be an array of three numbers, which Checker has ensured.
  return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

}  // namespace

json ValueToJson(const Value& value) {
  // One overload for each type a Value can hold. A type added to Value without one here stops
  // std::visit from compiling.
  struct Visitor {
    json operator()(bool v) const { return v; }
    json operator()(int v) const { return v; }
    json operator()(float v) const { return v; }
    json operator()(Vec3 v) const { return json::array({v.x, v.y, v.z}); }
    json operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, value);
}

namespace {

// Booleans, text and vectors give nullopt, so they do not take part in numeric comparisons.
std::optional<double> Number(const Value& v) {
  if (const auto* i = std::get_if<int>(&v)) return *i;
  if (const auto* f = std::get_if<float>(&v)) return *f;
  return std::nullopt;
}

std::string Seconds(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", t);
  return text;
}

Vec2 Vec2Of(const json& v) {
  return {v[0].get<float>(), v[1].get<float>()};
}

// Steps this close to a frame's time belong to it: times add up in doubles.
constexpr double kSlack = 1e-6;

}  // namespace

ScenarioPlayer::ScenarioPlayer(const Scenario& scenario, World& world, ScenarioResult& result)
    : s_(scenario), world_(world), result_(result), clock_(scenario.frameDt) {}

bool ScenarioPlayer::ApplyDue() {
  // The slack matters because 0.02 as a float is slightly less than 0.02. After 5 frames the clock
  // reads about 0.099999998, and without it a step at 0.1 would slip to the sixth frame.
  while (next_ < s_.steps.size() && s_.steps[next_].at <= clock_.Now() + kSlack) {
    // On failure next_ stays at the step that failed.
    if (!Apply(s_.steps[next_])) return false;
    ++next_;
  }
  return true;
}

bool ScenarioPlayer::Finished() const {
  return clock_.Now() + kSlack >= s_.until;
}

bool ScenarioPlayer::Apply(const Scenario::Step& step) {
  const double now = clock_.Now();
  // Called before the action runs, so the listener also hears of a step that then fails.
  // Expectations are left out, as they change nothing.
  if (onApplied && step.action != Scenario::Action::Expect) onApplied(step);
  std::string error;
  switch (step.action) {
    case Scenario::Action::KeyDown:
      world_.input().PressKey(step.body.get<std::string>());
      return true;
    case Scenario::Action::KeyUp:
      world_.input().ReleaseKey(step.body.get<std::string>());
      return true;
    case Scenario::Action::ButtonDown:
      world_.input().PressButton(step.body.get<std::string>());
      return true;
    case Scenario::Action::ButtonUp:
      world_.input().ReleaseButton(step.body.get<std::string>());
      return true;
    case Scenario::Action::Axis:
      for (const auto& [name, value] : step.body.items()) {
        if (value.is_null()) {
          world_.input().ClearAxisOverride(name);
        } else {
          world_.input().SetAxisOverride(name, value.get<float>());
        }
      }
      return true;
    case Scenario::Action::PointerDown:
      world_.input().Tap(Vec2Of(step.body));
      return true;
    case Scenario::Action::PointerMove:
      world_.input().MovePointer(Vec2Of(step.body));
      return true;
    case Scenario::Action::MouseDelta:
      world_.input().AddMouseDelta(Vec2Of(step.body));
      return true;
    case Scenario::Action::TouchDown:
      world_.input().BeginTouch(step.body["finger"].get<int>(), Vec2Of(step.body["at"]));
      return true;
    case Scenario::Action::TouchMove:
      world_.input().MoveTouch(step.body["finger"].get<int>(), Vec2Of(step.body["at"]));
      return true;
    case Scenario::Action::TouchUp:
      world_.input().EndTouch(step.body["finger"].get<int>());
      return true;
    case Scenario::Action::ReleaseAll:
      world_.input().ReleaseAll();
      return true;
    case Scenario::Action::FrameDt:
      clock_.SetFrameDt(step.body.get<float>());
      return true;
    case Scenario::Action::Call: {
      ScenePath path;
      ScenePath::Parse(step.body.get<std::string>(), path, error);
      return path.Call(world_, error) || Bad(step.pointer, error);
    }
    case Scenario::Action::Set:
      // Entries are written one by one in file order. If one fails, those before it stay written.
      for (const auto& [text, value] : step.body.items()) {
        ScenePath path;
        ScenePath::Parse(text, path, error);
        if (!path.Write(world_, ToValue(value), error)) {
          return Bad(step.pointer + "/" + JsonLines::Escape(text), error);
        }
      }
      return true;
    case Scenario::Action::Expect:
      for (const auto& [text, wanted] : step.body.items()) {
        if (!Check(step, text, wanted, now)) return false;
      }
      return true;
    case Scenario::Action::Place:
      return Place(step);
  }
  return true;
}

bool ScenarioPlayer::Bad(const std::string& pointer, const std::string& reason) {
  result_.error = s_.Where(pointer) + ": " + reason;
  return false;
}

// Returns false when the expectation cannot be judged, because the path does not read or bounds
// meet a value that is not a number. A wrong value still returns true, so one run can collect
// several failures.
bool ScenarioPlayer::Check(const Scenario::Step& step, const std::string& text, const json& wanted,
                           double now) {
  ScenePath path;
  std::string error;
  ScenePath::Parse(text, path, error);
  Value got;
  if (!path.Read(world_, got, error)) {
    return Bad(step.pointer + "/" + JsonLines::Escape(text), error);
  }
  if (wanted.is_object() && !Number(got)) {
    return Bad(step.pointer + "/" + JsonLines::Escape(text),
               "bounds need a number, but " + text + " holds " + ValueToText(got));
  }
  ++result_.expectationsChecked;
  std::string wantedText;
  // Euler angles read back in [0, 360): they compare as angles, so 359.9 is near 0.
  const bool angles = text.ends_with(".euler");
  if (!Holds(got, wanted, wantedText, angles)) {
    result_.failures.push_back("at " + Seconds(now) + ": " + text + ": wanted " + wantedText +
                               ", got " + ValueToText(got));
  }
  return true;
}

bool ScenarioPlayer::Holds(const Value& got, const json& wanted, std::string& wantedText,
                           bool angles) {
  if (wanted.is_object()) {
    // May be dereferenced without a test below, because Check has refused bounds on anything but a
    // number.
    const auto n = Number(got);
    wantedText.clear();
    if (wanted.contains("min"))
      wantedText = "at least " + FormatGeneral(wanted["min"].get<float>());
    if (wanted.contains("max")) {
      wantedText += (wantedText.empty() ? "" : " and ") + std::string("at most ") +
                    FormatGeneral(wanted["max"].get<float>());
    }
    // Both limits are inclusive: an int 5 satisfies {"min": 5} and {"max": 5}.
    if (wanted.contains("min") && *n < wanted["min"].get<double>()) return false;
    if (wanted.contains("max") && *n > wanted["max"].get<double>()) return false;
    return true;
  }
  if (wanted.is_array() && wanted.size() == 2) {
    const Value w = ToValue(wanted[0]);
    const double tolerance = wanted[1].get<double>();
    wantedText = ValueToText(w) + " ± " + FormatGeneral(static_cast<float>(tolerance));
    if (const auto* gv = std::get_if<Vec3>(&got)) {
      const auto* wv = std::get_if<Vec3>(&w);
      // With angles set and a tolerance of 0.5, 359.9 against 0 differs by 0.1 and holds. The wrap
      // applies to this form alone, and a vector wanted without a tolerance is compared as it
      // stands.
      auto near = [&](float a, float b) {
        return (angles ? std::abs(DeltaAngle(b, a)) : std::abs(a - b)) <= tolerance;
      };
      // wv is null when a single number was wanted from a vector, which counts as a mismatch.
      return wv && near(gv->x, wv->x) && near(gv->y, wv->y) && near(gv->z, wv->z);
    }
    const auto g = Number(got);
    const auto n = Number(w);
    return g && n && std::abs(*g - *n) <= tolerance;
  }
  const Value w = ToValue(wanted);
  wantedText = ValueToText(w);
  const auto g = Number(got);
  const auto n = Number(w);
  // An int and a float are different alternatives of Value, so the plain comparison below would
  // call 3 and 3.0 unequal. Comparing both as floats lets them match.
  if (g && n) return static_cast<float>(*g) == static_cast<float>(*n);
  return got == w;
}

bool ScenarioPlayer::Place(const Scenario::Step& step) {
  const json& b = step.body;
  std::string error;
  Object* object = Resolve(b["object"].get<std::string>(), error);
  if (!object) return Bad(step.pointer + "/object", error);
  Vec3 position;
  // The object keeps its own rotation unless "euler" is given. Going to an anchor takes over the
  // anchor's position but not its rotation.
  Quat rotation = object->transform.Rotation();
  auto vec = [](const json& v) {
    return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
  };
  if (b.contains("position")) {
    position = vec(b["position"]);
  } else {
    Object* anchor = Resolve(b["at"].get<std::string>(), error);
    if (!anchor) return Bad(step.pointer + "/at", error);
    position = anchor->transform.Position();
    // Added along the world axes: an anchor at (10, 0, 5) with offset [0, 2, 0] gives (10, 2, 5).
    // A local_offset is first turned by the anchor's rotation, so it follows the way the anchor
    // faces.
    if (b.contains("offset")) position += vec(b["offset"]);
    if (b.contains("local_offset")) {
      position += anchor->transform.Rotation() * vec(b["local_offset"]);
    }
  }
  if (b.contains("euler")) rotation = Quat::Euler(vec(b["euler"]));
  object->transform.SetPositionAndRotation(position, rotation);
  // A body would otherwise carry its earlier motion into the new place.
  if (RigidBody* body = object->GetComponent<RigidBody>()) {
    body->SetVelocity(Vec3::Zero());
    body->SetAngularVelocity(Vec3::Zero());
  }
  return true;
}

Object* ScenarioPlayer::Resolve(const std::string& name, std::string& error) {
  ScenePath path;
  // A scene path names a member as well as an object, so ".position" is added to make a bare name
  // parse. Just the object part is then used.
  if (!ScenePath::Parse(name + ".position", path, error)) return nullptr;
  return path.ResolveObject(world_, error);
}

}  // namespace roam::platform
