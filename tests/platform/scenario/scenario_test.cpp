/*
 * Runs short JSON scenarios in a small game world and checks the outcome code, the error or
 * failure text, the frame count and the trace. A scenario's text is first parsed, which can fail
 * with a file, line and reason; a parsed scenario then goes to the runner, which builds the named
 * world, applies the timed steps and compares values reached by path. The Ticker component turns
 * input and calls into plain fields, so that expectations can read what a step did. The world must
 * be in the catalog before a scenario names it, so the fixture adds it once before its tests.
 */
#include "platform/scenario/scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scenario/scenario_runner.h"
#include "platform/scenario/world_catalog.h"
#include "platform/scene/reflection.h"

namespace roam::platform {
namespace {

using ::testing::HasSubstr;

// A tiny game for the runner: a counter that ticks while "Y" is held and a button handler.
class Ticker : public Component {
  ROAM_COMPONENT(Ticker)
 public:
  // Counts frames, not seconds, so the expected value depends on the frame delta: a key held for
  // 0.5 s at 0.1 s per frame gives 5.
  int Ticks = 0;
  int Presses = 0;
  float Rate = 1;
  bool SawJump = false;
  // Read once at start, so it tells which device the world was built with, not a later change.
  bool Handheld = false;
  void OnStart() override { Handheld = world().device().type == DeviceType::Handheld; }
  void OnFrame() override {
    if (world().input().GetKey("Y")) ++Ticks;
    // Set and never cleared, so an expectation long after the press can still see that it reached
    // the game.
    if (world().input().GetButtonDown("Jump")) SawJump = true;
  }
  // The strings given here are the names that scenario paths use after the dot. Renaming one
  // breaks the JSON texts below, and the compiler won't notice. Press is registered as a call, so
  // a "call" step reaches it, while the others are read and written as values.
  void Reflect(Reflector& r) override {
    r.Field("Ticks", Ticks);
    r.Field("Presses", Presses);
    r.Field("Rate", Rate);
    r.Field("SawJump", SawJump);
    r.Field("Handheld", Handheld);
    r.Call("Press", [this] { ++Presses; });
  }
};

// Holds no state of its own: both helpers are static, and each Run parses its text afresh.
class ScenarioTest : public ::testing::Test {
 protected:
  // Googletest calls this once before the suite's first test. The catalog entry is shared by the
  // whole suite, but its lambda fills whichever world it is handed.
  static void SetUpTestSuite() {
    WorldCatalog::Add({"ticker",
                       "a ticking counter",
                       {{"ticker",
                         [](World& w) {
                           Object& o = w.CreateObject("Counter");
                           // Lets a path find the object by tag, as
                           // "#GameController/Ticker.Press", as well as by its name.
                           o.tag = "GameController";
                           o.AddComponent<Ticker>();
                           Object& marker = w.CreateObject("Marker");
                           // Switched off so that a test can tell the child's "active" from its
                           // parent's, and can check that a path still reaches an inactive object.
                           w.CreateObject("Pin", &marker).SetActive(false);
                           // A second Ticker, one level down, gives paths a component to find
                           // below a child object.
                           w.CreateObject("Clock", &marker).AddComponent<Ticker>();
                         }}},
                       0,
                       0});
  }

  // Parses and runs in one go. The name "test.json" is what error messages start with. The
  // settings stay the caller's and must outlive the call; null leaves the options without any.
  static ScenarioResult Run(const std::string& text, const Settings* settings = nullptr) {
    std::string error;
    auto scenario = Scenario::Parse(text, "test.json", error);
    if (!scenario) {
      ScenarioResult bad;
      // A parse failure takes the same form as a bad run, so tests can check the code and error
      // without caring which stage refused the file.
      bad.code = ScenarioResult::BadFile;
      bad.error = error;
      return bad;
    }
    ScenarioRunOptions options;
    options.settings = settings;
    return RunScenario(*scenario, options);
  }
};

TEST_F(ScenarioTest, StepsApplyAtTheirTimeAndExpectationsHold) {
  // Y is down from 0.5 to 1.0 s, which at 0.1 s per frame is 5 ticks. In an expectation, a pair
  // such as [3, 0.001] is a value and its tolerance, also around a whole vector. A store key that
  // was never written compares equal to 0.
  const auto good = Run(R"({
    "world": "ticker", "frame_dt": 0.1, "until": 2.0,
    "store": {"TotalMoney": 5000, "MusicVolume": 0.5},
    "steps": [
      {"at": 0.5, "key_down": "Y"},
      {"at": 1.0, "key_up": "Y"},
      {"at": 1.0, "button_down": "Jump"},
      {"at": 1.2, "call": "#GameController/Ticker.Press"},
      {"at": 1.2, "set": {"Counter/Ticker.Rate": 3, "store:TotalMoney": 6000, "Marker.position": [1, 2, 3]}},
      {"at": 2.0, "expect": {"Counter/Ticker.Ticks": 5, "Counter/Ticker.Presses": 1,
                             "Counter/Ticker.Rate": [3, 0.001], "Counter/Ticker.SawJump": true,
                             "store:TotalMoney": 6000, "store:MusicVolume": [0.5, 1e-6],
                             "store:Absent": 0, "Marker.position": [[1, 2, 3], 0.001],
                             "Counter.active": true}}
    ]})");
  EXPECT_EQ(good.code, ScenarioResult::Passed)
      << (good.failures.empty() ? good.error : good.failures[0]);
  // Each path in "expect" counts once, however many numbers its value has: six on the Counter and
  // Marker objects and three in the store.
  EXPECT_EQ(good.expectationsChecked, 9);
  // 2.0 s at 0.1 s per frame. The expectation at 2.0 still runs, so a step may fall exactly on
  // "until".
  EXPECT_EQ(good.frames, 20);
}

// The settings' device type decides the device, as --touch does for play; a scenario's own
// "device" goes over it, and a device type the settings cannot name is a bad run.
TEST_F(ScenarioTest, TheDeviceComesFromTheSettingsUnlessTheScenarioSaysOtherwise) {
  std::string error;
  const auto handheld =
      Settings::FromText(Settings::BuiltInText(), R"({"device": {"type": "handheld"}})", error);
  ASSERT_TRUE(handheld) << error;
  const std::string expectHandheld = R"({"world": "ticker", "until": 0.1,
    "steps": [{"at": 0.1, "expect": {"Counter/Ticker.Handheld": true}}]})";
  EXPECT_EQ(Run(expectHandheld, &*handheld).code, ScenarioResult::Passed);
  // Without settings the device is not handheld. The file itself is good, so the code is Failed
  // and not BadFile.
  EXPECT_EQ(Run(expectHandheld).code, ScenarioResult::Failed);
  EXPECT_EQ(Run(R"({"world": "ticker", "until": 0.1, "device": "desktop",
    "steps": [{"at": 0.1, "expect": {"Counter/Ticker.Handheld": false}}]})",
                &*handheld)
                .code,
            ScenarioResult::Passed);

  // Settings take any word as the type; it is refused only when a run has to turn it into a
  // device.
  const auto unknown =
      Settings::FromText(Settings::BuiltInText(), R"({"device": {"type": "phone"}})", error);
  ASSERT_TRUE(unknown) << error;
  const auto bad = Run(expectHandheld, &*unknown);
  EXPECT_EQ(bad.code, ScenarioResult::BadFile);
  EXPECT_THAT(bad.error, HasSubstr("'phone'"));
}

TEST_F(ScenarioTest, FailedExpectationsSayPathWantedGotAndTime) {
  // No step holds Y, so Ticks stays 0, and Rate keeps its default of 1, below the minimum of 2.
  const auto result = Run(R"({"world": "ticker", "until": 1,
    "steps": [{"at": 1, "expect": {"Counter/Ticker.Ticks": 3, "Counter/Ticker.Rate": {"min": 2}}}]})");
  ASSERT_EQ(result.code, ScenarioResult::Failed);
  // The first failure doesn't hide the second. They come in the order of the file: Ticks is first
  // although Rate sorts before it.
  ASSERT_EQ(result.failures.size(), 2u);
  EXPECT_EQ(result.failures[0], "at 1.00 s: Counter/Ticker.Ticks: wanted 3, got 0");
  EXPECT_EQ(result.failures[1], "at 1.00 s: Counter/Ticker.Rate: wanted at least 2, got 1");
}

// The last name of a child path names an object as often as a component: "Marker/Pin.active"
// is the child's attribute, while a component type's name still reads as the component.
TEST_F(ScenarioTest, ChildPathsReachTheChildsAttributes) {
  // "Marker/Clock.active" and "Marker/Clock/Ticker.Rate" share a beginning, but the first ends at
  // the object and the second goes on to its component.
  const auto result = Run(R"({"world": "ticker", "until": 0.5,
    "steps": [{"at": 0.2, "set": {"Marker/Pin.position": [4, 5, 6], "Marker/Clock/Ticker.Rate": 2}},
              {"at": 0.5, "expect": {"Marker/Pin.active": false, "Marker/Pin.position": [[4, 5, 6], 0.001],
                                     "Marker/Clock.active": true, "Marker/Clock/Ticker.Rate": 2}}]})");
  EXPECT_EQ(result.code, ScenarioResult::Passed)
      << (result.failures.empty() ? result.error : result.failures[0]);
  EXPECT_EQ(result.expectationsChecked, 4);
}

// Euler angles read back in [0, 360), so a tilt of a degree below level reads 359: it is
// still within a few degrees of 0. Positions compare as plain numbers.
TEST_F(ScenarioTest, EulerAnglesCompareAcrossTheTurn) {
  // The tilt of -1 reads back as 359, 1 degree from 0, and the 2 is 2 degrees off: both are within
  // 3, but the 2 is outside 1.5. The position 359 is 360 away from -1, so it fails even with a
  // tolerance of 3. One expectation passes and two fail.
  const auto result = Run(R"({"world": "ticker", "until": 1,
    "steps": [{"at": 0.5, "set": {"Marker.euler": [-1, 90, 2], "Marker.position": [359, 0, 0]}},
              {"at": 1, "expect": {"Marker.euler": [[0, 90, 0], 3]}},
              {"at": 1, "expect": {"Marker.euler": [[0, 90, 0], 1.5]}},
              {"at": 1, "expect": {"Marker.position": [[-1, 0, 0], 3]}}]})");
  ASSERT_EQ(result.code, ScenarioResult::Failed);
  ASSERT_EQ(result.failures.size(), 2u);
  EXPECT_NE(result.failures[0].find("Marker.euler: wanted [0, 90, 0] ± 1.5"), std::string::npos)
      << result.failures[0];
  EXPECT_NE(result.failures[1].find("Marker.position"), std::string::npos) << result.failures[1];
}

TEST_F(ScenarioTest, BadFilesNameTheLineAndReason) {
  struct Case {
    const char* text;
    // Only a part of the error has to match, so a case can leave out the end of a long message.
    const char* message;
  };
  const Case cases[] = {
      {"{\n \"world\": \"ticker\",\n \"steps\": [\n  {\"at\": 1 \"key_down\": \"Y\"}]}",
       "test.json:4: malformed JSON"},
      {"{\"world\": \"ticker\",\n \"steps\": [\n  {\"at\": 1, \"key_down\": \"Yy\"}]}",
       "test.json:3: unknown key \"Yy\""},
      {"{\"world\": \"ticker\",\n\n \"stepz\": []}", "test.json:3: unknown field \"stepz\""},
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 0,\n  \"set\": {\"Counter/Ticker.Ticks\": "
       "1,\n"
       "   \"Counter/Ticker.Nope\": 2}}]}",
       "test.json:4: Ticker has no field Nope"},
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 0, \"set\": {\"Counter/Ticker.Ticks\": "
       "\"x\"}}]}",
       "test.json:2: Counter/Ticker.Ticks: expected an integer"},
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 0, \"call\": \"Nobody/Ticker.Press\"}]}",
       "test.json:2: no object named 'Nobody'"},
      {"{\"world\": \"nowhere\"}", "test.json:1: unknown world 'nowhere'"},
      {"{\"world\": \"ticker\",\n \"store\": {\"TotalMoney\": 5000000000}}",
       "test.json:2: an integer here is 32-bit"},
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 0, \"set\": {\"store:TotalMoney\": "
       "-3000000000}}]}",
       "test.json:2: an integer here is 32-bit"},
      {"{\"world\": \"ticker\", \"until\": 1, \"steps\": [\n {\"at\": 2, \"key_down\": \"Y\"}]}",
       "comes after \"until\""},
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 0, \"expect\": {\"Counter.speed\": 1}}]}",
       "test.json:2: bad path \"Counter.speed\""},
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 0, \"expect\": {\"Counter/Ticker.Ticks \": "
       "1}}]}",
       "test.json:2: Ticker has no field Ticks "},
      // Numbers the JSON library cannot hold, and numbers the game's 32-bit values cannot.
      {"{\n\"until\": 1e400}", "test.json:2: malformed JSON: number overflow parsing '1e400'"},
      {"{\"screen\": [1e300, 720]}", "test.json:1: \"screen\" is [width, height]"},
      {"{\"screen\": [3000000000, 720]}", "test.json:1: \"screen\" is [width, height]"},
      {"{\"screen\": [16385, 720]}", "test.json:1: \"screen\" is [width, height]"},
      {"{\"screen\": [1280.5, 720]}", "test.json:1: \"screen\" is [width, height]"},
      {"{\"screen\": [0, 720]}", "test.json:1: \"screen\" is [width, height]"},
      {"{\"frame_dt\": 1e-300}", "test.json:1: \"frame_dt\" is seconds per frame, from 0.0001"},
      {"{\"frame_dt\": 0}", "test.json:1: \"frame_dt\" is seconds per frame"},
      {"{\"until\": 1e308}", "test.json:1: \"until\" is seconds since the start, 0 to 86400"},
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 1e308, \"key_down\": \"Y\"}]}",
       "test.json:2: a step needs \"at\""},
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 0, \"expect\": {\"store:Absent\": "
       "4294967296}}]}",
       "test.json:2: an integer here is 32-bit"},
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 0, \"expect\": {\"store:Absent\": "
       "[4294967296, 1]}}]}",
       "test.json:2: an integer here is 32-bit"},
      {"{\"world\": \"ticker\", \"steps\": [{\"at\": 0,\n \"set\": {\"Marker.position\": "
       "[1e300, 0, 0]}}]}",
       "test.json:2: a number here is a 32-bit float"},
      {"{\"world\": \"ticker\", \"steps\": [{\"at\": 0,\n \"axis\": {\"Vertical\": -1e39}}]}",
       "test.json:2: a number here is a 32-bit float"},
      // The steps a recorded session is made of.
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 0, \"frame_dt\": 2}]}",
       "test.json:2: frame_dt is the frame delta from here on"},
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 0, \"touch_down\": {\"at\": [1, 2]}}]}",
       "test.json:2: a touch needs \"finger\""},
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 0, \"touch_move\": {\"finger\": 0}}]}",
       "test.json:2: a touch needs \"at\""},
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 0, \"mouse_delta\": [1]}]}",
       "test.json:2: mouse_delta takes [dx, dy]"},
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 0, \"release_all\": 1}]}",
       "test.json:2: release_all takes true"},
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 0, \"axis\": {\"Vertical\": \"up\"}}]}",
       "test.json:2: an axis value is a number (or null"},
      {"{\"world\": \"ticker\", \"steps\": [\n {\"at\": 0, \"set\": {\"state:checksum\": \"0\"}}]}",
       "test.json:2: state:checksum is read only"},
      // Names from the file are quoted, so the message stays on one line.
      {"{\"world\": \"ticker\",\n\"bad\\nfield\": 1}",
       "test.json:2: unknown field \"bad\\nfield\""},
  };
  for (const Case& c : cases) {
    const auto result = Run(c.text);
    EXPECT_EQ(result.code, ScenarioResult::BadFile) << c.text;
    EXPECT_THAT(result.error, HasSubstr(c.message)) << c.text;
    // Holds for each case, including the field name with an escaped line break, which must come
    // out escaped again.
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
  }
}

TEST_F(ScenarioTest, FrameDeltaStepsChangeTheFramesFromTheirTimeOn) {
  // 0.1 s at 0.02, then 0.1 s at 0.01: the held key counts every frame of both.
  const auto result = Run(R"({"world": "ticker", "frame_dt": 0.02, "until": 0.2,
      "steps": [{"at": 0, "key_down": "Y"}, {"at": 0.1, "frame_dt": 0.01},
                {"at": 0.2, "expect": {"Counter/Ticker.Ticks": 15}}]})");
  EXPECT_EQ(result.code, ScenarioResult::Passed)
      << result.error << (result.failures.empty() ? "" : result.failures[0]);
  // 0.1 / 0.02 is 5 frames and 0.1 / 0.01 is 10. Ticks is also 15, so the key pressed at 0 already
  // counts in the first frame.
  EXPECT_EQ(result.frames, 15);
}

// The edges of the ranges are still good files.
TEST_F(ScenarioTest, NumbersAtTheEdgesOfTheirRangesAreAccepted) {
  // One step further is refused in the bad files above: a width of 16385, or integers beyond 32
  // bits. 3.4e38 is just under the largest 32-bit float, about 3.403e38.
  const auto result = Run(R"({"world": "ticker", "screen": [16384, 1], "frame_dt": 1,
    "until": 2, "store": {"Low": -2147483648, "High": 2147483647, "Big": 3.4e38},
    "steps": [{"at": 2, "expect": {"store:Low": -2147483648, "store:High": 2147483647}}]})");
  EXPECT_EQ(result.code, ScenarioResult::Passed)
      << (result.failures.empty() ? result.error : result.failures[0]);
  std::string error;
  // Only parsed, not run: 86400 s at 0.0001 s per frame would be 864 million frames.
  EXPECT_TRUE(Scenario::Parse(R"({"frame_dt": 0.0001, "until": 86400})", "t.json", error)) << error;
}

// Nesting is refused past a documented depth, before anything is built from it; up to it
// the file loads. A hundred thousand levels once took gigabytes to index.
TEST_F(ScenarioTest, DeepNestingIsRefusedWithItsLine) {
  auto nested = [](int depth) {
    return "{\"world\": \"ticker\",\n\"_note\": " + std::string(depth - 1, '[') +
           std::string(depth - 1, ']') + "}";
  };
  std::string error;
  EXPECT_TRUE(Scenario::Parse(nested(JsonLines::kMaxDepth), "deep.json", error)) << error;
  EXPECT_FALSE(Scenario::Parse(nested(JsonLines::kMaxDepth + 1), "deep.json", error));
  EXPECT_EQ(error, "deep.json:2: malformed JSON: nested deeper than 512 levels");
  EXPECT_FALSE(Scenario::Parse(nested(100000), "deep.json", error));
  // The whole string is compared, so this also checks that a new error replaces the old text and
  // isn't added to it.
  EXPECT_EQ(error, "deep.json:2: malformed JSON: nested deeper than 512 levels");
}

TEST_F(ScenarioTest, TraceWritesOneJsonLinePerFrame) {
  std::string error;
  // Parsed here and not through Run, which has no way to pass a trace stream.
  auto scenario = Scenario::Parse(R"({"world": "ticker", "frame_dt": 0.5, "until": 1.5,
      "trace": ["Counter/Ticker.Ticks", "store:TotalMoney"]})",
                                  "t.json", error);
  ASSERT_TRUE(scenario) << error;
  std::ostringstream trace;
  ScenarioRunOptions options;
  // The options keep only a pointer, so the stream must live until the run is over.
  options.trace = &trace;
  RunScenario(*scenario, options);
  // 1.5 s at 0.5 s per frame gives three lines. The first is at 0.5, after a frame has run, and
  // there is none for time 0. The values follow the order of "trace", and the missing store key is
  // written as 0.
  EXPECT_EQ(trace.str(),
            "{\"t\":0.5,\"Counter/Ticker.Ticks\":0,\"store:TotalMoney\":0}\n"
            "{\"t\":1.0,\"Counter/Ticker.Ticks\":0,\"store:TotalMoney\":0}\n"
            "{\"t\":1.5,\"Counter/Ticker.Ticks\":0,\"store:TotalMoney\":0}\n");
}

}  // namespace
}  // namespace roam::platform
