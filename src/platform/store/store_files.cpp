#include "platform/store/store_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace roam::platform {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxMoveAttempts = 1000;
const char* const kSideFileSuffixes[] = {"-wal", "-shm"};

std::string EnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::string HomeFolder() {
  std::string home = EnvironmentPath("HOME");
  if (!home.empty()) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

// Renames `from` to `to` unless `to` exists. Returns 0 or the errno of the failure (EEXIST
// when the name is taken).
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot refuse atomically; check first, then rename.
  if (Exists(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::string DefaultStorePath() {
  fs::path folder;
  const std::string dataHome = EnvironmentPath("XDG_DATA_HOME");
  if (!dataHome.empty()) {
    folder = fs::path(dataHome) / "roam";
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) return "progress.db";
    folder = fs::path(home) / ".local" / "share" / "roam";
  }
  std::error_code ignored;  // a folder that cannot be made shows up when the store opens
  fs::create_directories(folder, ignored);
  return (folder / "progress.db").string();
}

std::string CorruptStoreName(const std::string& path, std::time_t when, int attempt) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = path + ".corrupt-" + stamp;
  if (attempt > 1) {
    name += '-';
    name += std::to_string(attempt);
  }
  return name;
}

namespace {

// Renames, or copies, `from` to `to` unless `to` exists; 0 or the errno of the failure
// (EEXIST when the name is taken). A copy is made under a name of its own and then renamed,
// so a copy cut short by a crash never carries the name of a whole one.
int PutNoReplace(const std::string& from, const std::string& to, bool copy) {
  if (!copy) return RenameNoReplace(from, to);
  const std::string partial = to + ".partial";
  std::error_code error;
  if (!fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error)) {
    return error.value() != 0 ? error.value() : EIO;
  }
  const int result = RenameNoReplace(partial, to);
  if (result != 0) fs::remove(partial, error);
  return result;
}

// Moves or copies the store and its side files to the first free CorruptStoreName.
std::string PutStoreAside(const std::string& path, std::time_t when, std::string& error,
                          bool copy) {
  const char* verb = copy ? "copy" : "move";
  for (int attempt = 1; attempt <= kMaxMoveAttempts; ++attempt) {
    const std::string target = CorruptStoreName(path, when, attempt);
    bool sideFileTaken = false;
    for (const char* suffix : kSideFileSuffixes) sideFileTaken |= Exists(target + suffix);
    if (sideFileTaken) continue;
    const int result = PutNoReplace(path, target, copy);
    if (result == EEXIST) continue;
    if (result != 0) {
      error = std::string("cannot ") + verb + " " + path + " to " + target + ": " +
              std::strerror(result);
      return {};
    }
    for (const char* suffix : kSideFileSuffixes) {
      const std::string side = path + suffix;
      if (!Exists(side)) continue;
      const int sideResult = PutNoReplace(side, target + suffix, copy);
      if (sideResult != 0) {
        error = "put " + path + " at " + target + " but cannot " + verb + " " + side + ": " +
                std::strerror(sideResult);
        return {};
      }
    }
    return target;
  }
  error = "every name from " + CorruptStoreName(path, when, 1) + " to " +
          CorruptStoreName(path, when, kMaxMoveAttempts) + " is taken";
  return {};
}

}  // namespace

std::string MoveStoreAside(const std::string& path, std::time_t when, std::string& error) {
  return PutStoreAside(path, when, error, false);
}

std::string CopyStoreAside(const std::string& path, std::time_t when, std::string& error) {
  return PutStoreAside(path, when, error, true);
}

}  // namespace roam::platform
