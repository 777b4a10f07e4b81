// A recorded session replays to the same state, frame for frame.
#include "app/session_recorder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/builtin_worlds.h"
#include "app/game_session.h"
#include "platform/scenario/scenario_player.h"
#include "platform/scenario/scenario_runner.h"
#include "platform/scenario/state_checksum.h"
#include "platform/scene/world.h"

namespace roam {
namespace {

using namespace roam::platform;
using json = nlohmann::ordered_json;

// A step as a file would hold it, checked as files are.
Scenario::Step StepOf(const std::string& action, json body) {
  std::string error;
  // Wraps the step in a one-step scenario and parses its text. StepOf("key_down", "W") goes
  // through as {"steps":[{"at":0,"key_down":"W"}]}, so a step that a file could not hold fails
  // here too.
  const auto scenario = Scenario::Parse(
      json{{"steps", json::array({{{"at", 0}, {action, body}}})}}.dump(), "live", error);
  EXPECT_TRUE(scenario) << error;
  return scenario->steps.at(0);
}

// The two halves of the comparison: what the live world was after each frame, and the recording
// that has to bring a new world through the same states.
struct Live {
  std::vector<std::string> checksums;  // after every frame
  json recording;
};

// Plays the testbed as a window would: uneven frame deltas, keys, the mouse, an axis held
// and let go, a touch, and a scenario step that writes the store.
Live PlaySession() {
  Log log;
  log.SetEcho(false);
  std::string error;
  Device device;
  device.screenWidth = 800;
  device.screenHeight = 600;
  auto world = StartGame("testbed", ":memory:", Settings::BuiltIn(), device, log, error);
  EXPECT_TRUE(world) << error;
  // A scenario without steps and with an end far beyond the session: it gives the player a clock
  // and a frame length, while the input comes from the Apply calls below.
  Scenario free;
  free.until = 1e9;
  ScenarioResult result;
  ScenarioPlayer player(free, *world, result);
  SessionRecorder recorder(*world, "testbed", true, free.frameDt);
  // Hooks the recorder to the player, so each applied step is noted with the player's time at that
  // moment. It must be set before the first Apply, or early input would be missing from the
  // recording.
  player.onApplied = [&](const Scenario::Step& step) { recorder.Applied(step, player.Now()); };

  // Lengths below, at and above 1/60 s, used in turn. A recording that assumed a steady frame rate
  // would drift away from the live checksums.
  const float deltas[] = {1.0f / 60, 1.0f / 144, 0.021f, 1.0f / 60, 0.0333f};
  Live live;
  for (int frame = 0; frame < 240; ++frame) {
    // The frame's length goes first in the list, so it is in force before world->Frame asks for it
    // and the recording holds it for this very frame.
    std::vector<Scenario::Step> input{StepOf("frame_dt", deltas[frame % 5])};
    if (frame == 5) input.push_back(StepOf("key_down", "W"));
    if (frame == 30) input.push_back(StepOf("axis", {{"Horizontal", 0.6}}));
    if (frame == 50) input.push_back(StepOf("mouse_delta", {3, -2}));
    if (frame == 51) input.push_back(StepOf("pointer_move", {400, 300}));
    // A null lets the axis go, ending the hold begun at frame 30; it is not the same as holding it
    // at 0.
    if (frame == 70) input.push_back(StepOf("axis", {{"Horizontal", nullptr}}));
    if (frame == 90) input.push_back(StepOf("key_up", "W"));
    if (frame == 95) input.push_back(StepOf("touch_down", {{"finger", 0}, {"at", {100, 100}}}));
    if (frame == 97) input.push_back(StepOf("touch_up", {{"finger", 0}}));
    if (frame == 100) input.push_back(StepOf("key_down", "S"));
    if (frame == 120) input.push_back(StepOf("set", {{"store:TotalMoney", 42}}));
    if (frame == 150) input.push_back(StepOf("release_all", true));
    for (const auto& step : input) EXPECT_TRUE(player.Apply(step)) << result.error;
    // The order matters: input, then the world's frame, then the player's clock, then the
    // checksum. The replay's trace is compared entry by entry with these checksums, so both must
    // describe the state after the same frame.
    world->Frame(player.FrameDt());
    player.FrameDone();
    live.checksums.push_back(StateChecksumText(*world));
  }
  live.recording = recorder.Finish(player.Now());
  return live;
}

// Replays a recording, with the checksum traced every frame.
ScenarioResult Replay(const json& recording, std::vector<std::string>& checksums) {
  std::string error;
  // Goes through text and the parser rather than handing over the JSON object, so the recording is
  // proved usable as a saved file.
  auto scenario = Scenario::Parse(recording.dump(1), "recorded.json", error);
  EXPECT_TRUE(scenario) << error;
  if (!scenario) return {};
  // Replaces whatever the recording traces with the checksum alone. Each trace line is then a
  // small JSON object holding one frame's checksum.
  scenario->trace = {"state:checksum"};
  std::ostringstream trace;
  ScenarioRunOptions options;
  options.trace = &trace;
  const ScenarioResult result = RunScenario(*scenario, options);
  std::istringstream lines(trace.str());
  for (std::string line; std::getline(lines, line);) {
    checksums.push_back(json::parse(line)["state:checksum"].get<std::string>());
  }
  return result;
}

TEST(SessionRecorderTest, ARecordedSessionReplaysToTheSameStateEveryFrame) {
  // Has to come before the session, which starts its world by the name "testbed".
  RegisterBuiltInWorlds();
  const Live live = PlaySession();
  std::vector<std::string> replayed;
  const ScenarioResult result = Replay(live.recording, replayed);
  EXPECT_EQ(result.code, ScenarioResult::Passed)
      << result.error << (result.failures.empty() ? "" : result.failures[0]);
  // Comparing whole vectors also compares their lengths, so a replay with one frame more or less
  // than the 240 played fails as well.
  EXPECT_EQ(replayed, live.checksums);

  // The recording checks itself: the checksum, the bodies that moved, the changed key.
  const json& expect = live.recording["steps"].back()["expect"];
  EXPECT_TRUE(expect.contains("state:checksum"));
  EXPECT_EQ(expect["store:TotalMoney"], 42);
  int poses = 0;
  for (const auto& [path, value] : expect.items()) poses += path.ends_with(".position");
  EXPECT_GT(poses, 0) << "the car the keys drove moved";
  // The 2 stands for the checksum and the money; each moved body must bring at least one more
  // expectation besides its position. With three bodies that makes at least 8.
  EXPECT_GE(result.expectationsChecked, 2 + 2 * poses);
  // The checksum moved with the session, so matching it means something.
  EXPECT_NE(live.checksums.front(), live.checksums.back());
}

TEST(SessionRecorderTest, AReplayMissingAnInputFailsItsOwnExpectations) {
  RegisterBuiltInWorlds();
  Live live = PlaySession();
  json& steps = live.recording["steps"];
  // The session has one key_up, for W at frame 90. Without it W stays down until release_all at
  // frame 150, so the car is driven differently for 60 frames. The loop must stop after erasing,
  // because the erase invalidates its iterator.
  for (auto it = steps.begin(); it != steps.end(); ++it) {
    if (it->contains("key_up")) {
      steps.erase(it);
      break;
    }
  }
  std::vector<std::string> replayed;
  const ScenarioResult result = Replay(live.recording, replayed);
  // The code must be Failed rather than an error: the shortened recording is still a valid
  // scenario, and its own closing expectations are what notice the difference.
  EXPECT_EQ(result.code, ScenarioResult::Failed);
  EXPECT_NE(replayed, live.checksums);
}

}  // namespace
}  // namespace roam
