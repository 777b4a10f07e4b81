/*
 * Checks how a store's files are moved or copied to a dated name, and which default path the
 * environment gives. The first tests use plain byte strings, since moving and copying need no real
 * database: they write a file, call MoveStoreAside or CopyStoreAside, and compare the returned
 * name with what CorruptStoreName builds for the same time and counter. Passing one fixed time to
 * successive calls forces the names to clash. The path tests change process-wide environment
 * variables, so their fixture saves them before a test and puts them back after it.
 */
#include "platform/store/store_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/store.h"
#include "store_test_util.h"

namespace roam::platform {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Takes the full year and a month from 1 to 12. The -1 lets mktime work out daylight saving
// itself, so the digits expected in the names match local time on the machine running the test.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

TEST(StoreFiles, CorruptNameCarriesTheLocalTimeAndACounter) {
  const std::time_t when = LocalTime(2026, 3, 4, 5, 6, 7);
  // Counter 1 adds no suffix; the number appears from 2 on.
  EXPECT_EQ(CorruptStoreName("/d/progress.db", when, 1), "/d/progress.db.corrupt-20260304-050607");
  EXPECT_EQ(CorruptStoreName("/d/progress.db", when, 2),
            "/d/progress.db.corrupt-20260304-050607-2");
  EXPECT_EQ(CorruptStoreName("/d/progress.db", when, 13),
            "/d/progress.db.corrupt-20260304-050607-13");
}

TEST(StoreFiles, MovingAsideInOneSecondNeverReplacesAFile) {
  TempFolder folder;
  const std::string path = folder.File("progress.db");
  const std::time_t when = LocalTime(2026, 3, 4, 5, 6, 7);
  // A name taken by something other than an earlier move is skipped as well.
  WriteBytes(CorruptStoreName(path, when, 2) + "-wal", "someone else's");

  std::string error;
  WriteBytes(path, "one");
  EXPECT_EQ(MoveStoreAside(path, when, error), CorruptStoreName(path, when, 1)) << error;
  WriteBytes(path, "two");
  // Counter 1 holds "one" by now, and 2 is ruled out because its "-wal" name is taken, although
  // the main name is free. That leaves 3.
  EXPECT_EQ(MoveStoreAside(path, when, error), CorruptStoreName(path, when, 3)) << error;
  WriteBytes(path, "three");
  WriteBytes(path + "-wal", "three's log");
  EXPECT_EQ(MoveStoreAside(path, when, error), CorruptStoreName(path, when, 4)) << error;

  EXPECT_EQ(ReadBytes(CorruptStoreName(path, when, 1)), "one");
  EXPECT_EQ(ReadBytes(CorruptStoreName(path, when, 2) + "-wal"), "someone else's");
  EXPECT_FALSE(std::filesystem::exists(CorruptStoreName(path, when, 2)));
  EXPECT_EQ(ReadBytes(CorruptStoreName(path, when, 3)), "two");
  EXPECT_EQ(ReadBytes(CorruptStoreName(path, when, 4)), "three");
  EXPECT_EQ(ReadBytes(CorruptStoreName(path, when, 4) + "-wal"), "three's log");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

// A copy leaves the store where it is, takes its side files along, never replaces a name
// and leaves nothing half-made behind.
TEST(StoreFiles, CopyingAsideKeepsTheFilesAndNeverReplacesOne) {
  TempFolder folder;
  const std::string path = folder.File("progress.db");
  const std::time_t when = LocalTime(2026, 3, 4, 5, 6, 7);
  WriteBytes(CorruptStoreName(path, when, 1), "an earlier copy");
  // The length is given because the text holds a NUL: 5 + 1 + 5 = 11 bytes. Without it the string
  // would end at "store".
  WriteBytes(path, std::string("store\0bytes", 11));
  WriteBytes(path + "-wal", "its log");

  std::string error;
  EXPECT_EQ(CopyStoreAside(path, when, error), CorruptStoreName(path, when, 2)) << error;
  EXPECT_EQ(ReadBytes(CorruptStoreName(path, when, 1)), "an earlier copy");
  EXPECT_EQ(ReadBytes(CorruptStoreName(path, when, 2)), std::string("store\0bytes", 11));
  EXPECT_EQ(ReadBytes(CorruptStoreName(path, when, 2) + "-wal"), "its log");
  EXPECT_EQ(ReadBytes(path), std::string("store\0bytes", 11));
  EXPECT_EQ(ReadBytes(path + "-wal"), "its log");
  EXPECT_TRUE(folder.EntriesStartingWith("progress.db.corrupt-20260304-050607-2.").empty());
  // The five are the store and its log, the earlier copy, and the new copy with its log.
  EXPECT_EQ(folder.EntriesStartingWith("progress.db").size(), 5u);
}

TEST(StoreFiles, MovingAMissingFileFails) {
  TempFolder folder;
  std::string error;
  EXPECT_EQ(MoveStoreAside(folder.File("none.db"), std::time(nullptr), error), "");
  EXPECT_NE(error.find("none.db"), std::string::npos) << error;
}

// Sets or clears environment variables for one test and restores them afterwards.
class StoreDefaultPath : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      // The value is copied into a string because a later setenv may invalidate the pointer from
      // getenv. An unset variable is kept as nullopt, apart from one set to an empty string.
      saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

  TempFolder folder_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(StoreDefaultPath, UsesXdgDataHomeAndCreatesTheFolder) {
  setenv("XDG_DATA_HOME", folder_.File("data").c_str(), 1);
  EXPECT_EQ(Store::DefaultPath(), folder_.File("data/roam/progress.db"));
  EXPECT_TRUE(std::filesystem::is_directory(folder_.File("data/roam")));
}

TEST_F(StoreDefaultPath, FallsBackToHomeWhenXdgIsUnsetOrRelative) {
  setenv("HOME", folder_.Path().c_str(), 1);
  // The null entry stands for an unset variable, so it must not reach setenv or a std::string.
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    SCOPED_TRACE(xdg ? std::string("XDG_DATA_HOME='") + xdg + "'" : "XDG_DATA_HOME unset");
    if (xdg) {
      setenv("XDG_DATA_HOME", xdg, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(Store::DefaultPath(), folder_.File(".local/share/roam/progress.db"));
    EXPECT_TRUE(std::filesystem::is_directory(folder_.File(".local/share/roam")));
  }
  // Using the relative value would have created this folder under the working directory.
  EXPECT_FALSE(std::filesystem::exists("relative"));
}

}  // namespace
}  // namespace roam::platform
