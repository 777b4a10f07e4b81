#pragma once

#include <map>
#include <string>
#include <string_view>

namespace roam::platform {

// Where each value of a JSON text starts, by JSON pointer ("/steps/3/set/DemoCar.position"),
// so messages about a file can name the line. The JSON library reports positions only for
// syntax errors; this scan fills in the rest.
class JsonLines {
 public:
  explicit JsonLines(std::string_view text);
  // The line (from 1) of the value at `pointer`, or of its nearest parent that is known.
  int LineOf(std::string pointer) const;
  // The line of a byte offset, for syntax errors.
  static int LineOfOffset(std::string_view text, std::size_t offset);

  static std::string Escape(std::string_view key);  // a key as a pointer segment

 private:
  std::map<std::string, int> lines_;
};

}  // namespace roam::platform
