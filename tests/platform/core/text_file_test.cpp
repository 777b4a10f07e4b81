/*
 * Writes files into a temporary folder and checks that ReadTextFile returns a regular file byte
 * for byte, and refuses special, oversized and missing paths with an error naming the path and the
 * reason.
 */
#include "platform/core/text_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../store/store_test_util.h"

namespace roam::platform {
namespace {

using ::testing::HasSubstr;
using testing::TempFolder;

TEST(TextFile, ReadsARegularFileWhole) {
  TempFolder folder;
  const std::string path = folder.File("scenario.json");
  // The explicit length keeps the embedded NUL, where a plain C string would end. 15 is 8 bytes of
  // JSON, the newline, the NUL, 4 for tail and the literal's own terminator, so a trailing NUL
  // must survive too.
  const std::string bytes = std::string("{\"a\": 1}\n\0tail", 15);
  testing::WriteBytes(path, bytes);
  std::string text, error;
  ASSERT_TRUE(ReadTextFile(path, text, error)) << error;
  EXPECT_EQ(text, bytes);
}

// Each of these once hung, read without end or gave a misleading message.
TEST(TextFile, RefusesWhatIsNotARegularFileOfSensibleSize) {
  TempFolder folder;
  const std::string pipe = folder.File("pipe");
  // Nothing opens the pipe for writing, so an ordinary blocking open for reading would wait
  // forever.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string large = folder.File("large.json");
  { std::ofstream(large) << "{}"; }
  std::filesystem::resize_file(large, kMaxTextFileBytes + 1);  // sparse: costs no disk
  const std::string atLimit = folder.File("limit.json");
  { std::ofstream(atLimit) << "{}"; }
  // With large one byte longer, this pins the limit as inclusive.
  std::filesystem::resize_file(atLimit, kMaxTextFileBytes);

  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {"/dev/zero", ": not a regular file (a device)"},
      {pipe, ": not a regular file (a pipe)"},
      {folder.Path(), ": not a regular file (a folder)"},
      {large, ": the file is larger than 64 MB"},
      {folder.File("missing.json"), ": cannot read the file (No such file or directory)"},
  };
  for (const Case& c : cases) {
    std::string text, error;
    EXPECT_FALSE(ReadTextFile(c.path, text, error)) << c.path;
    EXPECT_THAT(error, HasSubstr(c.path + c.reason));
  }
  std::string text, error;
  EXPECT_TRUE(ReadTextFile(atLimit, text, error)) << error;
  EXPECT_EQ(text.size(), kMaxTextFileBytes);
}

}  // namespace
}  // namespace roam::platform
