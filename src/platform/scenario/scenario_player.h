#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/scenario/scenario.h"
#include "platform/scenario/scenario_clock.h"
#include "platform/scenario/scenario_runner.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

class Object;
class World;

// Plays a scenario's steps into a world frame by frame: whoever runs the frames (the
// headless runner, the desktop window) asks for the due steps before each frame, runs it
// at FrameDt, and reports it done. Input steps feed the world's input exactly as the
// window's own devices do, so a recorded session replays the same.
class ScenarioPlayer {
 public:
  ScenarioPlayer(const Scenario& scenario, World& world, ScenarioResult& result);

  // Applies every step due by now, in order. False ends the run as a bad file
  // (result.error says why).
  bool ApplyDue();
  // One step now, as if the file held it (the window's live input goes this way).
  bool Apply(const Scenario::Step& step);

  float FrameDt() const { return clock_.FrameDt(); }
  void FrameDone() { clock_.FrameDone(); }
  // Called with every step as it is applied, expectations aside (a recording listens).
  std::function<void(const Scenario::Step&)> onApplied;

  // Unscaled seconds since the start.
  double Now() const { return clock_.Now(); }
  int Frames() const { return clock_.Frames(); }
  // The run has reached its "until".
  bool Finished() const;

 private:
  bool Bad(const std::string& pointer, const std::string& reason);
  bool Check(const Scenario::Step& step, const std::string& text,
             const nlohmann::ordered_json& wanted, double now);
  static bool Holds(const Value& got, const nlohmann::ordered_json& wanted, std::string& wantedText,
                    bool angles);
  bool Place(const Scenario::Step& step);
  Object* Resolve(const std::string& name, std::string& error);

  const Scenario& s_;
  World& world_;
  ScenarioResult& result_;
  ScenarioClock clock_;
  std::size_t next_ = 0;
};

// A value as a scenario file writes it.
nlohmann::ordered_json ValueToJson(const Value& value);

}  // namespace roam::platform
