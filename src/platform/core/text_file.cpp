/*
 * Opens a path, checks the type and size of what was opened, then copies its bytes into the
 * caller's string. The flag `ok` carries the outcome through the checks and the read loop, so
 * every failure after the open still reaches the one close.
 */
#include "platform/core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace roam::platform {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

std::string TooLarge(const std::string& path) {
  // Shifting right by 20 turns bytes into whole megabytes: 64 << 20 prints as 64.
  return path + ": the file is larger than " + std::to_string(kMaxTextFileBytes >> 20) +
         " MB, the most read";
}

}  // namespace

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
  // Non-blocking, so that opening a pipe returns at once and the check below refuses it.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": cannot read the file (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat info {};
  // Asks the descriptor, not the path, so the file checked is the file read even if the path is
  // replaced meanwhile.
  bool ok = fstat(fd, &info) == 0;
  if (!ok) {
    error = path + ": cannot read the file (" + std::strerror(errno) + ")";
  } else if (!S_ISREG(info.st_mode)) {
    error = path + ": not a regular file (" + KindOf(info.st_mode) + ")";
    ok = false;
  } else if (static_cast<std::size_t>(info.st_size) > kMaxTextFileBytes) {
    error = TooLarge(path);
    ok = false;
  }
  text.clear();
  // Reads until the end, one byte past the limit at most: the file may grow meanwhile.
  char buffer[1 << 16];
  while (ok) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      // A signal interrupted the read before it got any bytes, so it is tried again.
      if (errno == EINTR) continue;
      error = path + ": cannot read the file (" + std::strerror(errno) + ")";
      ok = false;
    } else if (text.size() + static_cast<std::size_t>(got) > kMaxTextFileBytes) {
      error = TooLarge(path);
      ok = false;
    } else {
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(fd);
  return ok;
}

}  // namespace roam::platform
