// `roam play` in the window, as a user runs it: a scenario drives it, a screenshot shows
// the game mid-action, and the recording of the session replays headless by itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../run_roam.h"

namespace {

using ::testing::HasSubstr;

// An in-memory store keeps nothing between runs, so the replay can't lean on money left behind by
// the played session.
roam::testing::RunResult RunRoam(const std::string& arguments) {
  return roam::testing::RunRoam("--store :memory: " + arguments);
}

TEST(WindowProgramTest, AScenarioPlaysInTheWindowAndItsRecordingReplaysHeadless) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const auto dir =
      std::filesystem::temp_directory_path() / ("roam_window_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string scenario = (dir / "drive.json").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program is started to read it.
  std::ofstream(scenario) << R"({"world": "testbed", "until": 1.5, "frame_dt": 0.0125,
      "screen": [480, 270],
      "steps": [{"at": 0.2, "key_down": "W"}, {"at": 0.5, "axis": {"Horizontal": 0.5}},
                {"at": 1.0, "set": {"store:TotalMoney": 9}},
                {"at": 1.5, "expect": {"store:TotalMoney": 9}}]})";
  const std::string shot = (dir / "mid.png").string();
  const std::string recording = (dir / "session.json").string();

  const roam::testing::RunResult played =
      RunRoam("play --scenario " + scenario + " --record " + recording + " --screenshot " + shot);
  // Stops here on failure, since the checks below open files that this run has to write.
  ASSERT_EQ(played.exitCode, 0) << played.output;
  EXPECT_THAT(played.output, HasSubstr("1 of 1 expectations held"));
  int width = 0, height = 0, channels = 0;
  // Reads the size from the image header without decoding the pixels; it must match the scenario's
  // screen of 480 by 270.
  ASSERT_TRUE(stbi_info(shot.c_str(), &width, &height, &channels)) << "a PNG";
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 270);

  const nlohmann::json file = nlohmann::json::parse(std::ifstream(recording));
  // Compared as float because 0.0125 has no exact binary form, and a float written out as a double
  // would differ from the double literal.
  EXPECT_EQ(file["frame_dt"].get<float>(), 0.0125f);
  EXPECT_EQ(file["steps"].front()["key_down"], "W");
  const roam::testing::RunResult replayed = RunRoam("run " + recording);
  EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_THAT(replayed.output, HasSubstr("expectations held"));
  EXPECT_THAT(replayed.output, ::testing::Not(HasSubstr("FAILED")));
  // A failed ASSERT returns before this line, so the files of such a run stay on disk.
  std::filesystem::remove_all(dir);
}

}  // namespace
