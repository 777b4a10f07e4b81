#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/scenario/scenario.h"

namespace roam::platform {

class Log;
class Settings;
class World;

struct ScenarioRunOptions {
  std::string storePath = ":memory:";
  const Settings* settings = nullptr;  // built-in defaults when null
  Log* log = nullptr;
  std::ostream* trace = nullptr;  // JSON lines, one per frame
};

struct ScenarioResult {
  enum Code { Passed = 0, Failed = 1, BadFile = 2 };
  Code code = Passed;
  std::vector<std::string> failures;  // "at 9.00 s: PATH: wanted W, got G"
  std::string error;                  // for BadFile: "file:line: reason"
  int expectationsChecked = 0;
  int frames = 0;
};

// Builds the scenario's world as it asks (device, screen, store, seed, where it starts).
// Null, with result.code BadFile and result.error, when it cannot.
std::unique_ptr<World> MakeScenarioWorld(const Scenario& scenario,
                                         const ScenarioRunOptions& options, ScenarioResult& result);

// "FAILED ..." for each failure, then "FILE: N of M expectations held over F frames".
std::string ScenarioSummary(const std::string& file, const ScenarioResult& result);

// Runs a scenario headless: builds its world, applies each step at its time (unscaled
// seconds since the start) and checks the expectations.
ScenarioResult RunScenario(const Scenario& scenario, const ScenarioRunOptions& options);

}  // namespace roam::platform
