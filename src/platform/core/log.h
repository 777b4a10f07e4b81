#pragma once

#include <cstddef>
#include <deque>
#include <fstream>
#include <string>
#include <string_view>

namespace roam::platform {

// The text log: one line per message, to stderr and optionally a file. The most recent
// lines stay readable so tests and scenarios can check what was written.
class Log {
 public:
  enum class Level { Info, Warning, Error };

  void Write(Level level, std::string_view text);
  void Info(std::string_view text) { Write(Level::Info, text); }
  void Warning(std::string_view text) { Write(Level::Warning, text); }
  void Error(std::string_view text) { Write(Level::Error, text); }

  // Returns false (and keeps logging to stderr only) when the file cannot be opened.
  bool OpenFile(const std::string& path);
  void SetEcho(bool echo) { echo_ = echo; }

  const std::deque<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  static constexpr std::size_t kKeptLines = 4096;
  std::deque<std::string> lines_;
  std::ofstream file_;
  bool echo_ = true;
};

}  // namespace roam::platform
