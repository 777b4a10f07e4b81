#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace roam::platform {

// A JSON text a person wrote (a scenario, a settings file), parsed so that every fault can
// be told by line: the JSON library reports positions only for syntax errors, so the text is
// kept and looked up again by JSON pointer ("/steps/3/set/DemoCar.position") when a message
// needs the line. Looking up walks the text once and holds only the current nesting, so the
// memory a text costs is the text itself, however deep or large it is.
class JsonLines {
 public:
  // Deeper nesting is refused before the library sees the text; no file of ours needs more
  // than a handful of levels.
  static constexpr int kMaxDepth = 512;

  struct Fault {
    int line = 1;
    int column = 1;
    std::string reason;
  };

  // Parses `text` into `out`. A text the library refuses (a syntax error, a number too large
  // to hold, bad UTF-8) or one nested deeper than kMaxDepth gives nullopt and `fault`.
  static std::optional<JsonLines> Parse(std::string_view text, nlohmann::json& out, Fault& fault);
  static std::optional<JsonLines> Parse(std::string_view text, nlohmann::ordered_json& out,
                                        Fault& fault);

  // The line (from 1) of the value at `pointer` (a member's: the line of its key), or of its
  // nearest parent that is in the text.
  int LineOf(std::string_view pointer) const;

  static std::string Escape(std::string_view key);  // a key as a pointer segment
  // A name from a file as a message shows it: in double quotes, with the escapes of JSON, so
  // a name holding a newline or a quote keeps the message on one line and unambiguous.
  static std::string Quote(std::string_view name);

 private:
  explicit JsonLines(std::string_view text) : text_(text) {}

  std::string text_;
};

}  // namespace roam::platform
