/*
 * Covers the device description read from settings, with its type, screen size and number
 * formatting, and the application services for opening web addresses and quitting. Settings text
 * is layered over the built-in defaults and turned into a Device, or handed to a World that opens
 * the store page it names. Opening an address passes through a check, then the log and a list of
 * opened addresses, and reaches an external program only when opening has been allowed. Logs have
 * their echo switched off and are inspected directly.
 */
#include "platform/core/device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/settings.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

TEST(DeviceTest, ParsesDeviceTypes) {
  EXPECT_EQ(ParseDeviceType("desktop"), DeviceType::Desktop);
  EXPECT_EQ(ParseDeviceType("handheld"), DeviceType::Handheld);
  EXPECT_EQ(ParseDeviceType("console"), DeviceType::Console);
  // Matching is exact, so a capital letter or a trailing space is enough to refuse a name.
  for (const char* bad : {"", "Desktop", "phone", "handheld "}) {
    EXPECT_EQ(ParseDeviceType(bad), std::nullopt) << bad;
  }
  // Each type's name must parse back to the same type, which keeps the two functions in step when
  // a type is added here.
  for (DeviceType t : {DeviceType::Desktop, DeviceType::Handheld, DeviceType::Console}) {
    EXPECT_EQ(ParseDeviceType(DeviceTypeName(t)), t);
  }
}

TEST(DeviceTest, DeviceFromSettings) {
  std::string error;
  std::optional<Device> d = DeviceFromSettings(Settings::BuiltIn(), error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->type, DeviceType::Desktop) << "an empty type is this machine's kind";
  EXPECT_EQ(d->screenWidth, 1280);
  EXPECT_EQ(d->screenHeight, 720);
  EXPECT_EQ(d->graphicsDeviceVersion, "headless");

  std::optional<Settings> s =
      Settings::FromText(Settings::BuiltInText(),
                         R"({"device": {"type": "handheld"}, "window": {"width": 1920}})", error);
  ASSERT_TRUE(s) << error;
  d = DeviceFromSettings(*s, error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->type, DeviceType::Handheld);
  EXPECT_EQ(d->screenWidth, 1920);

  s = Settings::FromText(Settings::BuiltInText(), R"({"device": {"type": "tablet"}})", error);
  ASSERT_TRUE(s) << error;
  // The settings accept "tablet" because it is a string like the default. Only the conversion to a
  // Device knows the permitted names, and its error quotes the wrong one.
  EXPECT_FALSE(DeviceFromSettings(*s, error));
  EXPECT_NE(error.find("'tablet'"), std::string::npos) << error;
}

// The device's digit grouping comes from the settings and shapes every grouped number the
// game writes through the device.
TEST(DeviceTest, DigitGroupingFromSettingsFormatsGroupedNumbers) {
  std::string error;
  std::optional<Device> d = DeviceFromSettings(Settings::BuiltIn(), error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->FormatGrouped(1234567), "1,234,567");
  EXPECT_EQ(d->FormatGrouped(1234.5, 2), "1,234.50");

  std::optional<Settings> s = Settings::FromText(
      Settings::BuiltInText(),
      R"({"device": {"digitGrouping": {"separator": ".", "groupSize": 3, "decimalPoint": ","}}})",
      error);
  ASSERT_TRUE(s) << error;
  d = DeviceFromSettings(*s, error);
  ASSERT_TRUE(d) << error;
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // Exact halves round to the even digit, so 2.5 gives 2 and 12.25 gives 12,2. Rounding comes
  // before grouping: 999.999 becomes 1000.00 and so gains a separator. A negative count of
  // decimals acts as 0, and 99 is cut to 6.
  for (const Case& c : {Case{1234567, 0, "1.234.567"}, Case{-1500, 0, "-1.500"}, Case{2.5, 0, "2"},
                        Case{1234.5, 2, "1.234,50"}, Case{999.999, 2, "1.000,00"},
                        Case{12.25, 1, "12,2"}, Case{7, -3, "7"}, Case{0.5, 99, "0,500000"}}) {
    EXPECT_EQ(d->FormatGrouped(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
  }

  s = Settings::FromText(Settings::BuiltInText(),
                         R"({"device": {"digitGrouping": {"separator": " ", "groupSize": 0}}})",
                         error);
  ASSERT_TRUE(s) << error;
  d = DeviceFromSettings(*s, error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->FormatGrouped(1234567), "1234567") << "group size 0: no grouping";
}

// The store page the game opens is the one the settings name; only logged until a window
// allows opening.
TEST(DeviceTest, TheStorePageIsTheSettingsAddress) {
  std::string error;
  std::optional<Settings> s = Settings::FromText(
      Settings::BuiltInText(), R"({"store": {"pageAddress": "https://shop.example.invalid/roam"}})",
      error);
  ASSERT_TRUE(s) << error;
  // Declared ahead of the worlds that are given its address, so it is destroyed after them.
  Log log;
  log.SetEcho(false);
  WorldOptions options;
  options.settings = *s;
  options.log = &log;
  World world(std::move(options));
  EXPECT_TRUE(world.application().OpenStorePage());
  ASSERT_EQ(world.application().OpenedAddresses().size(), 1u);
  EXPECT_EQ(world.application().OpenedAddresses()[0], "https://shop.example.invalid/roam");
  EXPECT_TRUE(log.Contains("open address: https://shop.example.invalid/roam"));

  // A page address that is no web address is refused, not opened.
  s = Settings::FromText(Settings::BuiltInText(),
                         R"({"store": {"pageAddress": "file:///etc/passwd"}})", error);
  ASSERT_TRUE(s) << error;
  WorldOptions bad;
  bad.settings = *s;
  bad.log = &log;
  World badWorld(std::move(bad));
  // The settings took this address, since any string fits there. The refusal comes only when the
  // page is opened.
  EXPECT_FALSE(badWorld.application().OpenStorePage());
  EXPECT_TRUE(badWorld.application().OpenedAddresses().empty());
}

TEST(DeviceTest, OpenAddressAcceptsOnlyWebAddresses) {
  Log log;
  log.SetEcho(false);
  // Opening is off by default, so an accepted address is logged and remembered here but starts no
  // program.
  Application app(log);
  for (const char* good : {"https://example.invalid/roam", "http://example.invalid",
                           "HTTPS://Example.invalid:8443/a/b?c=1&d=%20#top", "https://[::1]:8080/",
                           "https://shop.example.invalid/item;id=3"}) {
    EXPECT_TRUE(app.OpenAddress(good)) << good;
    EXPECT_TRUE(log.Contains(std::string("open address: ") + good)) << good;
  }
  EXPECT_EQ(app.OpenedAddresses().size(), 5u);

  // Covers other schemes, shell characters and spaces, a line break, a missing host, a user name
  // before the host, a host starting with a hyphen, an empty or non-numeric port, and bytes
  // outside ASCII.
  const char* bad[] = {
      "file:///etc/passwd",
      "; rm -rf ~",
      "https://example.invalid/; rm -rf ~",
      "https://example.invalid/`reboot`",
      "https://example.invalid/$(reboot)|x",
      "https://example.invalid/a\nb",
      "javascript:alert(1)",
      "ftp://example.invalid/",
      "https://",
      "https:///path",
      "https://user@example.invalid/",
      "https://-oProxyCommand=x/",
      "https://example.invalid:/",
      "https://example.invalid:port/",
      "--help",
      "",
      "https://ex\xc3\xa4mple.invalid/",
  };
  for (const char* address : bad) {
    EXPECT_FALSE(app.OpenAddress(address)) << address;
  }
  // A NUL would cut the address short on its way to the opener.
  const std::string withNul("https://example.invalid/a\0--b", 29);
  // The string was built with its length, 29, because a plain C string would end at the NUL after
  // 25 characters and leave an acceptable address.
  EXPECT_FALSE(app.OpenAddress(withNul));
  EXPECT_EQ(app.OpenedAddresses().size(), 5u) << "refused addresses are not opened";
  // Control bytes are logged as \x and two hex digits, so a refused address cannot break its
  // message over several lines.
  EXPECT_TRUE(log.Contains("refused to open address: https://example.invalid/a\\x00--b"));
  EXPECT_TRUE(log.Contains("refused to open address: https://example.invalid/a\\x0ab"));
  // The capital HTTPS form is among the expected beginnings because an address is logged as it was
  // given, not in lower case.
  for (const std::string& line : log.Lines()) {
    EXPECT_TRUE(line.starts_with("open address: https://") ||
                line.starts_with("open address: http://") ||
                line.starts_with("open address: HTTPS://") || line.starts_with("warning: refused"))
        << line;
  }
}

TEST(DeviceTest, OpenerGetsTheAddressAsOneArgument) {
  // The process id keeps test programs running at the same time out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("roam_device_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto script = dir / "opener.sh";
  const auto out = dir / "args.txt";
  // The script writes its argument count and its first argument to a file. The stream is a
  // temporary that closes at the end of the statement, so the script is complete before it is run.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);

  Log log;
  log.SetEcho(false);
  Application app(log);
  app.SetOpener(script.string());
  EXPECT_TRUE(app.OpenAddress("https://example.invalid/a?b=1&c=$HOME'x'"));
  app.WaitForOpeners();
  EXPECT_FALSE(std::filesystem::exists(out)) << "opening is off by default";

  app.SetAllowOpening(true);
  EXPECT_TRUE(app.OpenAddress("https://example.invalid/a?b=1&c=$HOME'x'"));
  // The opener is a separate program, so its output is read only after it has finished.
  app.WaitForOpeners();
  std::ifstream in(out);
  std::stringstream args;
  args << in.rdbuf();
  // A count of 1 shows that the address was not split, and the unchanged $HOME and quotes show
  // that no shell expanded it on the way.
  EXPECT_EQ(args.str(), "1\nhttps://example.invalid/a?b=1&c=$HOME'x'\n");

  app.SetOpener((dir / "no-such-opener").string());
  // Passing the address check is not enough once opening is allowed: an opener that cannot be
  // started also makes the call fail.
  EXPECT_FALSE(app.OpenAddress("https://example.invalid/"));
  EXPECT_TRUE(log.Contains("cannot start"));
  std::filesystem::remove_all(dir);
}

TEST(DeviceTest, QuitIsRemembered) {
  Log log;
  log.SetEcho(false);
  Application app(log);
  EXPECT_FALSE(app.QuitRequested());
  app.Quit();
  // A second request changes nothing, and the flag stays set.
  app.Quit();
  EXPECT_TRUE(app.QuitRequested());
}

}  // namespace
}  // namespace roam::platform
