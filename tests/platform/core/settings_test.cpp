/*
 * Checks how settings are built by laying an override over a set of defaults, how values are read
 * by dotted path, and how faulty input is reported. The defaults fix which keys exist and which
 * type each must have, so an override can change values but not add settings. Most cases pass text
 * straight in, while the file tests write into a temporary folder that is removed afterwards. A
 * failed load returns no settings and fills the error string, whose wording is compared closely
 * because it must lead the user to the right place.
 */
#include "platform/core/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace roam::platform {
namespace {

// The types here matter as much as the values. The 1.0 makes scale a number, which may be given as
// an integer, while the 3 makes groupSize an integer, for which 2.5 is refused. The first entries
// of the lists likewise show what their elements must be.
constexpr std::string_view kDefaults = R"({
  "_comment": "test defaults",
  "ui": {
    "_comment": "screen",
    "digitGrouping": {"separator": ",", "groupSize": 3},
    "scale": 1.0,
    "title": "Roam"
  },
  "ads": {"interstitialUnit": "demo", "enabled": true},
  "gravity": [0.0, -9.81, 0.0],
  "tags": ["a", "b"]
})";

// The two file names are only labels for the error messages; nothing is read from disk.
std::optional<Settings> Load(std::string_view override, std::string& error) {
  return Settings::FromText(kDefaults, override, error, "defaults.json", "config.json");
}

// Files for the tests that read from disk, in a folder of their own.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's, so tests of this fixture do not share files.
    dir_ =
        std::filesystem::temp_directory_path() /
        ("roam_settings_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, std::string_view text) {
    const std::string path = (dir_ / name).string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path) << text;
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(SettingsTest, OverrideReplacesDefaultsKeyByKey) {
  std::string error;
  std::optional<Settings> s = Load(R"({
    "ui": {"digitGrouping": {"separator": "."}, "scale": 2},
    "gravity": [0, -1.62, 0, 4],
    "ads": {"_comment": "a note of the player's own"}
  })",
                                   error);
  // The ads group has no "_comment" in the defaults, yet the override may carry one. Other unknown
  // keys are refused.
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->GetString("ui.digitGrouping.separator"), ".");
  EXPECT_EQ(s->GetInt("ui.digitGrouping.groupSize"), 3) << "siblings of an override stay";
  EXPECT_EQ(s->GetNumber("ui.scale"), 2.0) << "an integer may stand for a number";
  EXPECT_EQ(s->GetString("ui.title"), "Roam");
  EXPECT_EQ(s->GetString("ads.interstitialUnit"), "demo");
  EXPECT_TRUE(s->GetBool("ads.enabled"));
  ASSERT_NE(s->Find("gravity"), nullptr);
  // The new list has four entries against three in the defaults, so the length is not checked,
  // only the type of each element.
  EXPECT_EQ(*s->Find("gravity"), nlohmann::json::parse("[0, -1.62, 0, 4]")) << "lists are replaced";

  // Missing or mistyped reads give the empty value.
  EXPECT_EQ(s->GetString("ui.nothing"), "");
  EXPECT_EQ(s->GetString("ui.scale"), "");
  EXPECT_EQ(s->GetInt("ui"), 0);
  // The path goes on below a string, which has no members, and this counts as missing rather than
  // as a failure.
  EXPECT_EQ(s->GetNumber("ads.interstitialUnit.x"), 0);
  EXPECT_FALSE(s->GetBool("ui.title"));
  EXPECT_EQ(s->Find(""), nullptr);

  // Empty override text means no override at all, unlike an empty file, which is refused as
  // malformed.
  std::optional<Settings> plain = Load("", error);
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(plain->Json(), nlohmann::json::parse(kDefaults));
}

TEST_F(SettingsTest, GetIntRoundsAndStaysWithinTheIntRange) {
  // Halves round away from zero, so 2.5 gives 3 and −2.5 gives −3. Values outside the range stop
  // at its ends instead of wrapping. The last case is the largest unsigned 64-bit number, which
  // would turn into −1 if it were read as signed.
  const struct {
    const char* override;
    const char* path;
    int expected;
  } cases[] = {
      {R"({"ui": {"scale": 2.5}})", "ui.scale", 3},
      {R"({"ui": {"scale": -2.5}})", "ui.scale", -3},
      {R"({"ui": {"scale": 1e12}})", "ui.scale", INT_MAX},
      {R"({"ui": {"scale": -1e12}})", "ui.scale", INT_MIN},
      {R"({"ui": {"digitGrouping": {"groupSize": 2147483647}}})", "ui.digitGrouping.groupSize",
       INT_MAX},
      {R"({"ui": {"digitGrouping": {"groupSize": 5000000000}}})", "ui.digitGrouping.groupSize",
       INT_MAX},
      {R"({"ui": {"digitGrouping": {"groupSize": -5000000000}}})", "ui.digitGrouping.groupSize",
       INT_MIN},
      {R"({"ui": {"digitGrouping": {"groupSize": 18446744073709551615}}})",
       "ui.digitGrouping.groupSize", INT_MAX},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<Settings> s = Load(c.override, error);
    ASSERT_TRUE(s) << c.override << ": " << error;
    EXPECT_EQ(s->GetInt(c.path), c.expected) << c.override;
  }
}

TEST_F(SettingsTest, RefusedOverridesNameTheLineAndReason) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"{\n  \"ui\": {\n    \"scale\": 1.5\n  },\n  \"ads\": {\n    \"interstitalUnit\": \"x\"\n  "
       "}\n}",
       "config.json:6: unknown setting \"ads.interstitalUnit\""},
      {"{\"ui\": {\"digitGrouping\": {\n\"separator\": \" \",\n\"groupSize\": \"4\"}}}",
       "config.json:3: wrong type for \"ui.digitGrouping.groupSize\": expected integer, got "
       "string"},
      {"{\"ui\": {\"digitGrouping\": {\"groupSize\": 2.5}}}",
       "config.json:1: wrong type for \"ui.digitGrouping.groupSize\": expected integer, got "
       "number"},
      {"{\n\"ui\": {\n\"title\": \"x\"},\n\"ads\": {\"enabled\": 1}}",
       "config.json:4: wrong type for \"ads.enabled\": expected boolean, got integer"},
      {"{\n\"ui\": \"big\"\n}",
       "config.json:2: wrong type for \"ui\": expected object, got string"},
      {"{\"gravity\": [0,\n 1,\n \"down\"]}",
       "config.json:3: wrong type for \"gravity[2]\": expected number, got string"},
      {"{\"tags\": [\"c\", 1]}",
       "config.json:1: wrong type for \"tags[1]\": expected string, got integer"},
      {"{\"ui\": {\"title\": null}}",
       "config.json:1: wrong type for \"ui.title\": expected string, got null"},
      {"\n[1, 2]", "config.json:2: settings must be a JSON object"},
      // A key whose name also appears earlier as a value, and one with an escape in it.
      // A name holding a newline stays on the message's one line.
      {"{\n\"ui\": {\"bad\\nname\": 1}}", "config.json:2: unknown setting \"ui.bad\\nname\""},
      {"{\"ui\": {\"title\": \"ads\"},\n\"ad\\u0073\": {\n\"enabled\": true, \"x\\\"y\": 1}}",
       "config.json:3: unknown setting \"ads.x\\\"y\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Load(c.text, error)) << c.text;
    // The whole message is compared, so rewording an error means changing these cases too.
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST_F(SettingsTest, MalformedJsonNamesLineAndColumn) {
  struct Case {
    std::string text;
    const char* prefix;
  };
  // Lines and columns count from 1, and input that ends too early is reported one past its last
  // character. In the nesting case the first bracket is at column 8, so column 519 holds the
  // 512th. With the object around them that is level 513, the first one too deep.
  const Case cases[] = {
      {"{\n  \"ui\": {\n    \"scale\": 1.5,\n  }\n}", "config.json:4:3: malformed JSON: "},
      {"{\"ui\": tru}", "config.json:1:11: malformed JSON: "},  // found wrong at the brace
      {"{\n\n  \"ads\" {}}", "config.json:3:9: malformed JSON: "},
      {"{\"ui\": {}", "config.json:1:10: malformed JSON: "},
      {"{\"ui\": {\"scale\": 1e999}}", "config.json:1:18: malformed JSON: number overflow"},
      {"{\n \"ui\": " + std::string(600, '[') + "1" + std::string(600, ']') + "}",
       "config.json:2:519: malformed JSON: nested deeper than 512 levels"},
      {"{\"ui\": \"caf\xc3\"}", "config.json:1:13: malformed JSON: "},  // cut-off UTF-8
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Load(c.text, error)) << c.text;
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message and leaves the parser's own wording open.
    EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << error;
    // The JSON library's exception prefix must not show through to the user.
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
  }
  std::string error;
  // Faults in the defaults are reported in the same way, under the name of the defaults file.
  EXPECT_FALSE(Settings::FromText("{\"a\": }", "", error, "defaults.json"));
  EXPECT_EQ(error.rfind("defaults.json:1:7: malformed JSON: ", 0), 0u) << error;
}

TEST_F(SettingsTest, LoadReadsBothFilesAndNamesTheFaultyOne) {
  const std::string defaults = Write("defaults.json", kDefaults);
  const std::string good = Write("good.json", R"({"ui": {"title": "Road"}})");
  std::string error;
  std::optional<Settings> s = Settings::Load(defaults, good, error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->GetString("ui.title"), "Road");

  const std::string bad = Write("bad.json", "{\n\"ui\": {\"titel\": \"Road\"}}");
  EXPECT_FALSE(Settings::Load(defaults, bad, error));
  // The message starts with the path exactly as it was passed in, so it is clear which of the two
  // files is at fault.
  EXPECT_EQ(error, bad + ":2: unknown setting \"ui.titel\"");

  const std::string empty = Write("empty.json", "");
  EXPECT_FALSE(Settings::Load(defaults, empty, error));
  EXPECT_EQ(error.rfind(empty + ":1:1: malformed JSON", 0), 0u) << error;

  const std::string missing = (dir_ / "missing.json").string();
  EXPECT_FALSE(Settings::Load(defaults, missing, error));
  // A file that cannot be read has no line to name, so the system's reason is given instead.
  EXPECT_EQ(error, missing + ": cannot read the file (No such file or directory)");

  // No defaults file: the built-in ones.
  const std::string store =
      Write("store.json", R"({"store": {"pageAddress": "https://x.invalid"}})");
  // An empty defaults path selects the built-in settings. The width of 1280, which the override
  // does not mention, can come only from them.
  s = Settings::Load("", store, error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->GetString("store.pageAddress"), "https://x.invalid");
  EXPECT_EQ(s->GetInt("window.width"), 1280);
}

TEST_F(SettingsTest, BuiltInEqualsTheDefaultFile) {
  const std::string path = std::string(ROAM_SOURCE_DIR) + "/config/default.json";
  // Opened in binary so that line endings are not translated and the comparison below is byte for
  // byte.
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  // The defaults exist twice, as a file and compiled in, so a change to one must be made in the
  // other as well.
  EXPECT_EQ(Settings::BuiltInText(), text.str())
      << "config/default.json and src/platform/core/settings_defaults.cpp differ";

  const Settings s = Settings::BuiltIn();
  EXPECT_EQ(s.Json(), nlohmann::json::parse(text.str()));
  // The values the engine reads at start-up.
  EXPECT_EQ(s.GetString("device.digitGrouping.separator"), ",");
  // These literal values guard against a change made to both copies alike, which the comparison
  // above would let through.
  EXPECT_EQ(s.GetInt("device.digitGrouping.groupSize"), 3);
  EXPECT_EQ(s.GetString("device.digitGrouping.decimalPoint"), ".");
  EXPECT_EQ(s.GetString("store.pageAddress"), "https://example.invalid/roam");
  EXPECT_EQ(s.GetString("ads.interstitialUnitId"), "interstitial-demo-unit");
  EXPECT_EQ(s.GetString("ads.rewardedGameId"), "rewarded-demo-game");
  EXPECT_EQ(s.GetString("ads.rewardedPlacement"), "rewardedVideo");
  EXPECT_EQ(s.GetNumber("ads.loadDelaySeconds"), 1.0);
  EXPECT_EQ(s.GetString("ads.rewardedResult"), "finished");
  EXPECT_FALSE(s.GetBool("ads.interstitialFails"));
  EXPECT_DOUBLE_EQ(s.GetNumber("physics.fixedStep"), 0.02);
  EXPECT_EQ(s.Json()["physics"]["gravity"], nlohmann::json::parse("[0.0, -9.81, 0.0]"));
  EXPECT_EQ(s.GetNumber("input.axisSensitivity"), 3.0);
  EXPECT_EQ(s.GetNumber("input.axisGravity"), 3.0);
  EXPECT_DOUBLE_EQ(s.GetNumber("input.mouseSensitivity"), 0.1);
  EXPECT_EQ(s.GetInt("window.width"), 1280);
  EXPECT_EQ(s.GetInt("window.height"), 720);

  // The default file is itself a valid override of the defaults (the scenario tests pass it
  // with --config), and every group documents itself.
  std::string error;
  EXPECT_TRUE(Settings::FromText(Settings::BuiltInText(), Settings::BuiltInText(), error)) << error;
  // Only the top level is walked, so a nested group such as device.digitGrouping is not required
  // to have a comment.
  for (const auto& [group, value] : s.Json().items()) {
    if (value.is_object()) {
      EXPECT_TRUE(value.contains("_comment")) << group;
    }
  }
}

}  // namespace
}  // namespace roam::platform
