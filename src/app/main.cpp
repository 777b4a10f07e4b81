// The `roam` program: plays the game in a desktop window, or runs it headless.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "app/builtin_worlds.h"
#include "app/display.h"
#include "app/headless_play.h"
#include "platform/core/settings.h"
#include "platform/scenario/scenario_runner.h"
#include "platform/scenario/world_catalog.h"
#include "platform/store/store.h"

#ifdef ROAM_HAS_WINDOW
#include "app/window/desktop_game.h"
#endif

namespace {

using namespace roam::platform;

// Runs one scenario and turns the outcome into the process exit code. A file that does not load, a
// trace that cannot be opened and a run that reports BadFile all print to stderr and give the
// BadFile code; any other result prints its summary and returns its own code.
int RunScenarioCommand(const std::string& file, const std::string& tracePath,
                       const Settings& settings, const std::string& storePath, Log& log) {
  std::string error;
  auto scenario = Scenario::Load(file, error);
  if (!scenario) {
    std::cerr << error << '\n';
    return ScenarioResult::BadFile;
  }
  // Declared outside the `if` below because the options keep only a pointer to it: the stream has
  // to stay open until RunScenario returns.
  std::ofstream trace;
  ScenarioRunOptions options;
  options.settings = &settings;
  options.log = &log;
  options.storePath = storePath;
  if (!tracePath.empty()) {
    trace.open(tracePath);
    if (!trace) {
      std::cerr << tracePath << ": cannot write the trace file\n";
      return ScenarioResult::BadFile;
    }
    options.trace = &trace;
  }
  const ScenarioResult result = RunScenario(*scenario, options);
  if (result.code == ScenarioResult::BadFile) {
    std::cerr << result.error << '\n';
    return result.code;
  }
  std::cout << ScenarioSummary(file, result);
  return result.code;
}

// `roam play` (and bare `roam`): in the window where someone can watch it, else headless.
int PlayCommand(roam::PlayOptions& options, const Settings& settings, Log& log) {
#ifdef ROAM_HAS_WINDOW
  // A session that ends by itself needs no one watching: SDL draws it offscreen.
  if (!options.headless && roam::PlaysByHand(options) && !roam::HasDisplay()) {
    // Reached only for a session played by hand. With --seconds 5, for example, PlaysByHand is
    // false, so the window path is taken even without a display.
    std::cout << "no display found (DISPLAY and WAYLAND_DISPLAY are unset): playing headless\n";
    if (!options.record.empty())
      std::cout << "(nothing recorded: give --seconds to record offscreen)\n";
    options.headless = true;
  }
  if (!options.headless) return roam::PlayInWindow(options, settings, log);
#else
  // Without window support in the build there is nothing else to choose, so every play request
  // runs headless.
  options.headless = true;
#endif
  return roam::PlayHeadless(options, settings, log);
}

}  // namespace

// Worlds are registered before parsing, so each command finds the catalogue filled. After parsing,
// the log, the settings, the store path and the device are settled once for all commands, and a
// failure there exits with 2 before a command starts.
int main(int argc, char** argv) {
  roam::RegisterBuiltInWorlds();

  CLI::App app{"Roam: an open-world sandbox game. Walk, drive, fly, sail, tow cargo and race."};
  // Zero subcommands are allowed, so a bare `roam` parses and falls through to the play path at
  // the end; two at once are refused.
  app.require_subcommand(0, 1);
  app.fallthrough();  // the common options may also follow the command
  std::string configPath;
  std::string storePath;
  std::string logPath;
  app.add_option("--config", configPath, "settings file (JSON) over the built-in defaults");
  app.add_option("--store", storePath,
                 "progress store file (default: under the user's data folder, or :memory: "
                 "for a scenario; :memory: keeps nothing)");
  app.add_option("--log", logPath, "also write the log to this file");

  auto* run = app.add_subcommand("run",
                                 "run a scenario headless and check its expectations "
                                 "(exit 0 all held, 1 one failed, 2 bad file)");
  std::string scenarioFile;
  std::string tracePath;
  // The file is demanded only when `run` itself is given; the other commands parse without it.
  run->add_option("SCENARIO", scenarioFile, "scenario file (JSON)")->required();
  run->add_option("--trace", tracePath,
                  "write the scenario's trace paths every frame (JSON lines)");

  auto* play =
      app.add_subcommand("play", "play in a desktop window (headless where there is no display)");
  // CLI11 keeps references to these fields and fills them during the parse, so the struct has to
  // be declared before it and outlive it.
  roam::PlayOptions playOptions;
  play->add_flag("--headless", playOptions.headless,
                 "run without a window and report what happened");
  play->add_option("--world", playOptions.world, "world to play (see `roam worlds`)");
  play->add_option("--seconds", playOptions.seconds,
                   "seconds of game time to run (headless, default 10) or before the screenshot");
  play->add_option("--screenshot", playOptions.screenshot,
                   "window: save a PNG after --seconds (else the first frames) and quit");

  play->add_option("--scenario", playOptions.scenario,
                   "window: play a scenario file's steps (its world, device and input) and check "
                   "its expectations");
  play->add_option("--record", playOptions.record,
                   "window: write the session's input as a scenario file `roam run` replays");
  play->add_flag("--touch", playOptions.touch,
                 "window: play as on a handheld device, the mouse acting as a finger");

  auto* worlds = app.add_subcommand("worlds", "list the built-in worlds");

  // This macro returns from main by itself on a parse error and also for --help, so nothing below
  // runs in those cases.
  CLI11_PARSE(app, argc, argv);

  Log log;
  if (!logPath.empty() && !log.OpenFile(logPath)) {
    std::cerr << logPath << ": cannot write the log file\n";
    return 2;
  }
  std::string error;
  auto settings = Settings::Load("", configPath, error);
  if (!settings) {
    std::cerr << error << '\n';
    return 2;
  }
  // A scenario sets store keys of its own and expects what it set: run against the
  // player's progress it would write over the save and depend on it. It keeps nothing
  // unless --store names a file.
  const bool scenario = *run || !playOptions.scenario.empty();
  // A path given with --store wins for every command. Without one, `roam run x.json` and `roam
  // play --scenario x.json` both get :memory:, and a plain `roam play` gets the player's default
  // file.
  if (storePath.empty()) storePath = scenario ? ":memory:" : Store::DefaultPath();
  // Checked before the commands branch, so device settings that cannot be read stop even `roam
  // worlds`.
  auto device = DeviceFromSettings(*settings, error);
  if (!device) {
    std::cerr << error << '\n';
    return 2;
  }

  if (*worlds) {
    for (const auto& name : WorldCatalog::Names()) {
      std::cout << name << ": " << WorldCatalog::Find(name)->description << '\n';
    }
    return 0;
  }
  if (*run) return RunScenarioCommand(scenarioFile, tracePath, *settings, storePath, log);

  // These two are filled in here and not by the parser: the store path belongs to the common
  // options, and its default is known only after parsing.
  playOptions.storePath = storePath;
  playOptions.device = *device;
  // Has to follow the copy of the device above, which would otherwise overwrite it. Only the type
  // changes; the screen size and the rest stay as the settings gave them.
  if (playOptions.touch) playOptions.device.type = DeviceType::Handheld;
  if (!*play) playOptions.headless = false;
  return PlayCommand(playOptions, *settings, log);
}
