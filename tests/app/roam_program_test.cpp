// The `roam` program as a user runs it: exit codes and what it prints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "run_roam.h"

namespace {

using ::testing::HasSubstr;

using roam::testing::RunResult;
using roam::testing::RunRoam;

// Gives each test a folder of its own under the system's temporary directory, named from the
// process id and the test's name, so that test processes running side by side do not meet in the
// same files. Everything written there, stores and traces included, goes away in TearDown.
class RoamProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("roam_program_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Returns the path as text, ready to be joined into a command line. The stream is a temporary,
  // so the file is flushed and closed before the path is handed back and the program can read it
  // at once.
  std::string Write(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    std::ofstream(path) << text;
    return path.string();
  }

  std::filesystem::path dir_;
};

// Pins the exit codes that scripts depend on: 0 when the expectations hold, 1 when the scenario
// ran but one failed, 2 when the file could not be used.
TEST_F(RoamProgramTest, RunExitCodesSayWhatHappened) {
  // Expectations are counted by entry, not by step: the one step at 0.5 checks the money and the
  // ground's position, which makes the "2 of 2" looked for below.
  const std::string passing = Write("pass.json", R"({"world": "empty", "until": 0.5,
      "steps": [{"at": 0.1, "set": {"store:TotalMoney": 7}},
                {"at": 0.5, "expect": {"store:TotalMoney": 7, "Ground.position": [[0, 0, 0], 0.001]}}]})");
  // Nothing sets the money here, so the fresh in-memory store answers 0 where 1 is wanted.
  const std::string failing = Write("fail.json", R"({"world": "empty", "until": 0.5,
      "steps": [{"at": 0.5, "expect": {"store:TotalMoney": 1}}]})");
  // The stray "x" stands on the fourth line of the text, after the brace, the world and the
  // opening of the steps, hence "broken.json:4" in the expected message.
  const std::string broken = Write("broken.json",
                                   "{\n  \"world\": \"empty\",\n  \"steps\": [\n    {\"at\": 1, "
                                   "\"key_down\": \"Q\" \"x\"}\n  ]\n}\n");

  const RunResult pass = RunRoam("--store :memory: run " + passing);
  EXPECT_EQ(pass.exitCode, 0) << pass.output;
  EXPECT_THAT(pass.output, HasSubstr("2 of 2 expectations held"));

  const RunResult fail = RunRoam("--store :memory: run " + failing);
  EXPECT_EQ(fail.exitCode, 1) << fail.output;
  EXPECT_THAT(fail.output, HasSubstr("FAILED at 0.50 s: store:TotalMoney: wanted 1, got 0"));

  const RunResult bad = RunRoam("--store :memory: run " + broken);
  EXPECT_EQ(bad.exitCode, 2) << bad.output;
  EXPECT_THAT(bad.output, HasSubstr("broken.json:4: malformed JSON"));

  const RunResult missing = RunRoam("--store :memory: run " + (dir_ / "nope.json").string());
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_THAT(missing.output, HasSubstr("cannot read the file"));
}

TEST_F(RoamProgramTest, BadSettingsFileIsRefusedWithItsLine) {
  // The unknown key is on the third line, and the message must give both that line and the key.
  // The command is `worlds`, which takes no scenario, so the failure can come from the settings
  // file alone.
  const std::string config =
      Write("config.json", "{\n  \"ads\": {\n    \"interstitalUnit\": \"x\"\n  }\n}\n");
  const RunResult result = RunRoam("--config " + config + " --store :memory: worlds");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_THAT(result.output, HasSubstr("config.json:3"));
  EXPECT_THAT(result.output, HasSubstr("interstitalUnit"));
}

// Paths that are not scenario or settings files: refused at once with the reason, never read.
TEST_F(RoamProgramTest, PathsThatAreNotFilesAreBadFiles) {
  // /dev/zero never ends, so a program that tried to read it to the end would hang this test
  // instead of failing it.
  const RunResult device = RunRoam("--store :memory: run /dev/zero");
  EXPECT_EQ(device.exitCode, 2) << device.output;
  EXPECT_THAT(device.output, HasSubstr("/dev/zero: not a regular file (a device)"));

  const RunResult folder = RunRoam("--store :memory: run " + dir_.string());
  EXPECT_EQ(folder.exitCode, 2) << folder.output;
  EXPECT_THAT(folder.output, HasSubstr("not a regular file (a folder)"));

  // The same refusal has to hold for the settings path, which arrives by another option.
  const RunResult config = RunRoam("--config /dev/zero --store :memory: worlds");
  EXPECT_EQ(config.exitCode, 2) << config.output;
  EXPECT_THAT(config.output, HasSubstr("/dev/zero: not a regular file (a device)"));
}

// Once an uncaught exception that aborted the program.
TEST_F(RoamProgramTest, NumberTooLargeForTheParserIsABadFile) {
  // 1e400 is well-formed as JSON text but beyond the largest double, about 1.8e308.
  const RunResult result =
      RunRoam("--store :memory: run " + Write("big.json", "{\"until\": 1e400}"));
  EXPECT_EQ(result.exitCode, 2) << result.output;
  EXPECT_THAT(result.output, HasSubstr("big.json:1: malformed JSON: number overflow"));
}

// Uses a store on disk and two separate processes, so the values can reach the second run only
// through the file. 0.25 has an exact binary form, so storing it loses nothing to rounding.
TEST_F(RoamProgramTest, StoreWrittenByOneRunIsReadByTheNext) {
  const std::string store = (dir_ / "progress.db").string();
  const std::string write = Write("write.json", R"({"until": 0.1,
      "steps": [{"at": 0, "set": {"store:TotalMoney": 1234, "store:MusicVolume": 0.25}}]})");
  const std::string read = Write("read.json", R"({"until": 0.1,
      "steps": [{"at": 0.1, "expect": {"store:TotalMoney": 1234, "store:MusicVolume": 0.25}}]})");
  // Stops the test here if the write fails, since the reading run would then prove nothing.
  ASSERT_EQ(RunRoam("--store " + store + " run " + write).exitCode, 0);
  const RunResult again = RunRoam("--store " + store + " run " + read);
  EXPECT_EQ(again.exitCode, 0) << again.output;
}

// A scenario's own store values never reach the player's save: without --store it keeps
// nothing, and the same run twice starts from the same empty store.
TEST_F(RoamProgramTest, ScenarioLeavesThePlayersProgressAlone) {
  const std::string data = (dir_ / "data").string();
  // Both steps are at time 0 and rely on running in the order listed: the check for 0 comes before
  // the write of 99. Had the first run kept its 99, the second run's check would fail.
  const std::string scenario = Write("money.json", R"({"until": 0.1,
      "steps": [{"at": 0, "expect": {"store:TotalMoney": 0}},
                {"at": 0, "set": {"store:TotalMoney": 99}}]})");
  // Points the program's data folder into the test's own, so a leak would show up there and the
  // save of whoever runs the tests is not involved.
  const std::string env = "env XDG_DATA_HOME=" + data + " ";
  for (int run = 0; run < 2; ++run) {
    const RunResult result = RunRoam("run " + scenario, env);
    EXPECT_EQ(result.exitCode, 0) << result.output;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "roam" / "progress.db"));
}

TEST_F(RoamProgramTest, HeadlessPlaySaysWhatItDid) {
  // One second of headless play is 60 frames, so a frame there lasts 1/60 s.
  const RunResult result = RunRoam("--store :memory: play --headless --seconds 1");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("headless"));
  EXPECT_THAT(result.output, HasSubstr("60 frames"));
}

TEST_F(RoamProgramTest, PlayWithNoDisplaySaysSoAndRunsHeadless) {
  // Bare `roam` plays too; neither may open a window nobody sees and spin.
  for (const std::string command : {"play", ""}) {
    // Removing both display variables makes the outcome the same on a desktop as on a machine
    // without a screen.
    const RunResult result =
        RunRoam("--store :memory: " + command, "env -u DISPLAY -u WAYLAND_DISPLAY ");
    EXPECT_EQ(result.exitCode, 0) << command << ": " << result.output;
    EXPECT_THAT(result.output, HasSubstr("no display found")) << command;
    EXPECT_THAT(result.output, HasSubstr("headless")) << command;
  }
}

// The scenario format page opens with a whole scenario; a reader who copies it gets a run
// whose expectations all hold, with its trace written.
TEST_F(RoamProgramTest, TheScenarioFormatPagesExampleRunsAndHolds) {
  std::ifstream page(std::string(ROAM_SOURCE_DIR) + "/docs/scenarios.md");
  const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
  const std::size_t open = text.find("```json\n");
  ASSERT_NE(open, std::string::npos) << "docs/scenarios.md shows no scenario";
  // Eight is the length of the opening fence with its line break: three backticks, "json" and the
  // newline. The example runs from there to the next fence.
  const std::size_t start = open + 8;
  const std::string example = text.substr(start, text.find("```", start) - start);
  const std::string file = Write("example.json", example);
  const std::string trace = (dir_ / "trace.jsonl").string();

  const RunResult result = RunRoam("--store :memory: run " + file + " --trace " + trace);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  // Leaves the number of expectations out, so the page's example can gain or lose some without
  // breaking this test; the exit code already says that they all held.
  EXPECT_THAT(result.output, HasSubstr("expectations held"));
  std::ifstream lines(trace);
  std::string first;
  std::getline(lines, first);
  EXPECT_THAT(first, HasSubstr("\"RideCar.position\""));
}

TEST_F(RoamProgramTest, HelpNamesTheCommands) {
  const RunResult result = RunRoam("--help");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_THAT(result.output, HasSubstr("run"));
  EXPECT_THAT(result.output, HasSubstr("play"));
}

}  // namespace
