/*
 * Runs a scenario without a window: it builds the world the scenario asks for, then alternates
 * between applying the steps that are due and running one frame, until the player reports the end.
 * One ScenarioResult passes through world building and the player, gathering the error, the
 * failures and the frame count. The exit code is settled only when the loop ends or something
 * stops it early.
 */
#include "platform/scenario/scenario_runner.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/engine.h"
#include "platform/scenario/scenario_player.h"
#include "platform/scenario/scene_path.h"
#include "platform/scenario/world_catalog.h"

namespace roam::platform {
namespace {

using json = nlohmann::ordered_json;

// Paths are parsed and looked up afresh each frame, so an object may appear or vanish during the
// run. A path that cannot be read gives null instead of ending the trace.
void WriteTrace(const Scenario& s, World& world, double now, std::ostream& out) {
  json line;
  line["t"] = now;
  for (const std::string& text : s.trace) {
    ScenePath path;
    std::string error;
    Value value;
    if (ScenePath::Parse(text, path, error) && path.Read(world, value, error)) {
      line[text] = ValueToJson(value);
    } else {
      line[text] = nullptr;
    }
  }
  out << line.dump() << '\n';
}

}  // namespace

std::unique_ptr<World> MakeScenarioWorld(const Scenario& scenario,
                                         const ScenarioRunOptions& options,
                                         ScenarioResult& result) {
  const WorldDefinition* definition = WorldCatalog::Find(scenario.world);
  if (!definition) {
    std::string known;
    for (const auto& name : WorldCatalog::Names()) known += (known.empty() ? "" : ", ") + name;
    result.code = ScenarioResult::BadFile;
    result.error = scenario.Where("/world") + ": unknown world '" + scenario.world +
                   "' (built in: " + known + ")";
    return nullptr;
  }

  WorldOptions worldOptions;
  worldOptions.log = options.log;
  worldOptions.seed = scenario.seed;
  if (options.settings) worldOptions.settings = *options.settings;
  std::string deviceError;
  // The settings give the device first; the scenario's own device type and screen size then
  // replace those parts of it.
  const std::optional<Device> device = DeviceFromSettings(worldOptions.settings, deviceError);
  if (!device) {
    result.code = ScenarioResult::BadFile;
    result.error = deviceError;
    return nullptr;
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
    return nullptr;
  }
  // Keys go in before the world is built, so its first scene already finds them. The way the
  // number is written picks the kind: 3 is stored as an int, 3.0 as a float.
  for (const auto& [key, value] : scenario.store.items()) {
    if (value.is_number_integer()) {
      worldOptions.store->SetInt(key, value.get<int>());
    } else {
      worldOptions.store->SetFloat(key, value.get<float>());
    }
  }

  auto world = std::make_unique<World>(std::move(worldOptions));
  InstallEngineServices(*world);
  // LoadSceneNow takes an index into this list, so the scenes must be set first.
  world->SetScenes(definition->scenes);
  world->LoadSceneNow(scenario.startAtLoading ? definition->loadingScene : definition->worldScene);
  return world;
}

// With 5 expectations checked and 2 failures, the last line says "3 of 5 expectations held".
std::string ScenarioSummary(const std::string& file, const ScenarioResult& result) {
  std::string text;
  for (const auto& failure : result.failures) text += "FAILED " + failure + "\n";
  return text + file + ": " +
         std::to_string(result.expectationsChecked - static_cast<int>(result.failures.size())) +
         " of " + std::to_string(result.expectationsChecked) + " expectations held over " +
         std::to_string(result.frames) + " frames\n";
}

ScenarioResult RunScenario(const Scenario& scenario, const ScenarioRunOptions& options) {
  ScenarioResult result;
  auto world = MakeScenarioWorld(scenario, options, result);
  if (!world) return result;
  ScenarioPlayer player(scenario, *world, result);
  for (;;) {
    if (!player.ApplyDue()) {
      result.code = ScenarioResult::BadFile;
      return result;
    }
    // Tested after ApplyDue, so steps due at the very end still apply, and before Frame, so no
    // extra frame runs.
    if (player.Finished()) break;
    world->Frame(player.FrameDt());
    player.FrameDone();
    ++result.frames;
    if (options.trace) WriteTrace(scenario, *world, player.Now(), *options.trace);
  }
  result.code = result.failures.empty() ? ScenarioResult::Passed : ScenarioResult::Failed;
  return result;
}

}  // namespace roam::platform
