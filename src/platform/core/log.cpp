/*
 * Turns each message into one prefixed line, echoes it to stderr if asked, appends it to the file
 * once one is open, and keeps it in a bounded queue that Contains searches.
 */
#include "platform/core/log.h"

#include <iostream>

namespace roam::platform {

void Log::Write(Level level, std::string_view text) {
  std::string line;
  switch (level) {
    case Level::Info:
      break;
    case Level::Warning:
      line = "warning: ";
      break;
    case Level::Error:
      line = "error: ";
      break;
  }
  line += text;
  if (echo_) std::cerr << line << '\n';
  if (file_.is_open()) file_ << line << '\n' << std::flush;
  // Moved only now, because both outputs above still read it.
  lines_.push_back(std::move(line));
  if (lines_.size() > kKeptLines) lines_.pop_front();
}

bool Log::OpenFile(const std::string& path) {
  file_.open(path, std::ios::out | std::ios::app);
  return file_.is_open();
}

bool Log::Contains(std::string_view fragment) const {
  for (const auto& line : lines_) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace roam::platform
