#pragma once

#include <cstddef>
#include <string>

namespace roam::platform {

// The largest file the program reads as text (a scenario, a settings file): far above any
// real one, low enough that a wrong path cannot exhaust memory.
constexpr std::size_t kMaxTextFileBytes = std::size_t{64} << 20;

// Reads a whole text file the program was pointed at. Anything but a regular file (a folder,
// a pipe, a device such as /dev/zero) and files over kMaxTextFileBytes are refused without
// reading, so a wrong path gives a message instead of a hang or an endless read. On failure
// `error` is "<path>: <reason>".
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

}  // namespace roam::platform
