#pragma once

#include <ctime>
#include <string>

namespace roam::platform {

// Where the progress store lives when the program is given no path:
// $XDG_DATA_HOME/roam/progress.db when that variable holds an absolute path, else
// $HOME/.local/share/roam/progress.db (the home folder comes from the password database when
// $HOME is unset). Creates the "roam" folder. Falls back to "progress.db" in the working
// folder when no home folder is known.
std::string DefaultStorePath();

// The name a broken store file is moved to: "<path>.corrupt-<YYYYmmdd-HHMMSS>" in local time,
// and for attempt 2, 3, ... the same name with "-2", "-3", ... appended.
std::string CorruptStoreName(const std::string& path, std::time_t when, int attempt);

// Moves the file at `path` out of the way to the first free CorruptStoreName, together with its
// SQLite side files ("-wal", "-shm") when they exist, so the moved copy opens as it was.
// Never replaces an existing file. Returns the new name of `path`, or an empty string with
// `error` describing why nothing could be moved.
std::string MoveStoreAside(const std::string& path, std::time_t when, std::string& error);

// The same, leaving the files in place: a copy of them as they are, under the same kind of
// name, before anything writes into them.
std::string CopyStoreAside(const std::string& path, std::time_t when, std::string& error);

}  // namespace roam::platform
