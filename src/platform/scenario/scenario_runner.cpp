#include "platform/scenario/scenario_runner.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/engine.h"
#include "platform/math/mathf.h"
#include "platform/math/number_format.h"
#include "platform/physics/rigid_body.h"
#include "platform/scenario/scene_path.h"
#include "platform/scenario/world_catalog.h"

namespace roam::platform {
namespace {

using json = nlohmann::ordered_json;

Value ToValue(const json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_integer()) return v.get<int>();
  if (v.is_number()) return v.get<float>();
  if (v.is_string()) return v.get<std::string>();
  return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

json ToJson(const Value& value) {
  struct Visitor {
    json operator()(bool v) const { return v; }
    json operator()(int v) const { return v; }
    json operator()(float v) const { return v; }
    json operator()(Vec3 v) const { return json::array({v.x, v.y, v.z}); }
    json operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, value);
}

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

class Runner {
 public:
  Runner(const Scenario& s, World& world, ScenarioResult& result)
      : s_(s), world_(world), result_(result) {}

  // False ends the run as a bad file (result_.error says why).
  bool Apply(const Scenario::Step& step, double now) {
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
          world_.input().SetAxisOverride(name, value.get<float>());
        }
        return true;
      case Scenario::Action::PointerDown:
        world_.input().Tap(Vec2(step.body[0].get<float>(), step.body[1].get<float>()));
        return true;
      case Scenario::Action::Call: {
        ScenePath path;
        ScenePath::Parse(step.body.get<std::string>(), path, error);
        return path.Call(world_, error) || Bad(step.pointer, error);
      }
      case Scenario::Action::Set:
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

 private:
  bool Bad(const std::string& pointer, const std::string& reason) {
    result_.error = s_.Where(pointer) + ": " + reason;
    return false;
  }

  bool Check(const Scenario::Step& step, const std::string& text, const json& wanted, double now) {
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

  static bool Holds(const Value& got, const json& wanted, std::string& wantedText, bool angles) {
    if (wanted.is_object()) {
      const auto n = Number(got);
      wantedText.clear();
      if (wanted.contains("min"))
        wantedText = "at least " + FormatGeneral(wanted["min"].get<float>());
      if (wanted.contains("max")) {
        wantedText += (wantedText.empty() ? "" : " and ") + std::string("at most ") +
                      FormatGeneral(wanted["max"].get<float>());
      }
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
        auto near = [&](float a, float b) {
          return (angles ? std::abs(DeltaAngle(b, a)) : std::abs(a - b)) <= tolerance;
        };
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
    if (g && n) return static_cast<float>(*g) == static_cast<float>(*n);
    return got == w;
  }

  bool Place(const Scenario::Step& step) {
    const json& b = step.body;
    std::string error;
    Object* object = Resolve(b["object"].get<std::string>(), error);
    if (!object) return Bad(step.pointer + "/object", error);
    Vec3 position;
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
      if (b.contains("offset")) position += vec(b["offset"]);
      if (b.contains("local_offset")) {
        position += anchor->transform.Rotation() * vec(b["local_offset"]);
      }
    }
    if (b.contains("euler")) rotation = Quat::Euler(vec(b["euler"]));
    object->transform.SetPositionAndRotation(position, rotation);
    if (RigidBody* body = object->GetComponent<RigidBody>()) {
      body->SetVelocity(Vec3::Zero());
      body->SetAngularVelocity(Vec3::Zero());
    }
    return true;
  }

  Object* Resolve(const std::string& name, std::string& error) {
    ScenePath path;
    if (!ScenePath::Parse(name + ".position", path, error)) return nullptr;
    return path.ResolveObject(world_, error);
  }

  const Scenario& s_;
  World& world_;
  ScenarioResult& result_;
};

void WriteTrace(const Scenario& s, World& world, double now, std::ostream& out) {
  json line;
  line["t"] = now;
  for (const std::string& text : s.trace) {
    ScenePath path;
    std::string error;
    Value value;
    if (ScenePath::Parse(text, path, error) && path.Read(world, value, error)) {
      line[text] = ToJson(value);
    } else {
      line[text] = nullptr;
    }
  }
  out << line.dump() << '\n';
}

}  // namespace

ScenarioResult RunScenario(const Scenario& scenario, const ScenarioRunOptions& options) {
  ScenarioResult result;
  const WorldDefinition* definition = WorldCatalog::Find(scenario.world);
  if (!definition) {
    std::string known;
    for (const auto& name : WorldCatalog::Names()) known += (known.empty() ? "" : ", ") + name;
    result.code = ScenarioResult::BadFile;
    result.error = scenario.Where("/world") + ": unknown world '" + scenario.world +
                   "' (built in: " + known + ")";
    return result;
  }

  WorldOptions worldOptions;
  worldOptions.log = options.log;
  worldOptions.seed = scenario.seed;
  if (options.settings) worldOptions.settings = *options.settings;
  std::string deviceError;
  const std::optional<Device> device = DeviceFromSettings(worldOptions.settings, deviceError);
  if (!device) {
    result.code = ScenarioResult::BadFile;
    result.error = deviceError;
    return result;
  }
  worldOptions.device = *device;
  if (scenario.device) worldOptions.device.type = *scenario.device;
  if (scenario.screen) {
    worldOptions.device.screenWidth = scenario.screen->first;
    worldOptions.device.screenHeight = scenario.screen->second;
  }
  Log quiet;
  quiet.SetEcho(false);
  worldOptions.store = Store::Open(options.storePath, options.log ? *options.log : quiet);
  if (!worldOptions.store) {
    result.code = ScenarioResult::BadFile;
    result.error = "cannot open the store at " + options.storePath;
    return result;
  }
  for (const auto& [key, value] : scenario.store.items()) {
    if (value.is_number_integer()) {
      worldOptions.store->SetInt(key, value.get<int>());
    } else {
      worldOptions.store->SetFloat(key, value.get<float>());
    }
  }

  World world(std::move(worldOptions));
  InstallEngineServices(world);
  world.SetScenes(definition->scenes);
  world.LoadSceneNow(scenario.startAtLoading ? definition->loadingScene : definition->worldScene);

  Runner runner(scenario, world, result);
  std::size_t next = 0;
  double now = 0;
  constexpr double kSlack = 1e-6;
  for (;;) {
    while (next < scenario.steps.size() && scenario.steps[next].at <= now + kSlack) {
      if (!runner.Apply(scenario.steps[next], now)) {
        result.code = ScenarioResult::BadFile;
        return result;
      }
      ++next;
    }
    if (now + kSlack >= scenario.until) break;
    world.Frame(scenario.frameDt);
    ++result.frames;
    now = result.frames * static_cast<double>(scenario.frameDt);
    if (options.trace) WriteTrace(scenario, world, now, *options.trace);
  }
  result.code = result.failures.empty() ? ScenarioResult::Passed : ScenarioResult::Failed;
  return result;
}

}  // namespace roam::platform
