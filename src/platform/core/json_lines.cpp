#include "platform/core/json_lines.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace roam::platform {
namespace {

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

unsigned ReadHex4(std::string_view text, std::size_t at) {
  unsigned value = 0;
  for (std::size_t i = at; i < at + 4 && i < text.size(); ++i) {
    const char c = text[i];
    value <<= 4;
    if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
  }
  return value;
}

// Reads the JSON string starting at the quote at `i`, decoding its escapes so that a key
// compares equal to the library's; leaves `i` on the closing quote and counts the newlines.
std::string ReadString(std::string_view text, std::size_t& i, int& line) {
  std::string out;
  for (++i; i < text.size() && text[i] != '"'; ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      if (text[i] == '\n') ++line;
      out += text[i];
      continue;
    }
    const char e = text[++i];
    switch (e) {
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        unsigned code = ReadHex4(text, i + 1);
        i += 4;
        if (code >= 0xD800 && code < 0xDC00 && i + 6 < text.size() && text[i + 1] == '\\' &&
            text[i + 2] == 'u') {
          const unsigned low = ReadHex4(text, i + 3);
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          i += 6;
        }
        AppendUtf8(out, code);
        break;
      }
      default:
        out += e;  // \" \\ \/
        break;
    }
  }
  return out;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Walks a JSON text value by value in document order. `visit(depth, segment, line)` sees
// each value with its nesting depth (the root is 0), the segment that names it in its parent
// (a member's key, an element's index; empty for the root) and the line it starts on (a
// member's: the line of its key); it returns false to stop. Nesting deeper than
// JsonLines::kMaxDepth stops the walk: the result is then one past the offset of the bracket
// that went too deep, else 0. Text that is not JSON is walked as far as it goes; nothing is
// kept but the open containers.
template <typename Visit>
std::size_t Walk(std::string_view text, Visit visit) {
  struct Open {
    bool isArray;
    bool expectKey;  // objects: the next string is a key
    int index;       // arrays: the element being read
    bool awaiting;   // arrays: the current element has not started yet
  };
  std::vector<Open> open;
  int line = 1;
  bool rootSeen = false;
  // A value starts here; false when the visitor has seen enough.
  auto valueStarts = [&]() {
    if (open.empty()) {
      if (rootSeen) return true;
      rootSeen = true;
      return visit(0, std::string(), line);
    }
    Open& top = open.back();
    if (!top.isArray || !top.awaiting) return true;  // a member was visited at its key
    top.awaiting = false;
    return visit(static_cast<int>(open.size()), std::to_string(top.index), line);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (IsSpace(c) || c == ':') continue;
    if (c == '"') {
      const int startLine = line;
      const bool isKey = !open.empty() && !open.back().isArray && open.back().expectKey;
      if (!isKey && !valueStarts()) return 0;
      std::string s = ReadString(text, i, line);
      if (isKey) {
        open.back().expectKey = false;
        if (!visit(static_cast<int>(open.size()), std::move(s), startLine)) return 0;
      }
      continue;
    }
    if (c == '{' || c == '[') {
      if (!valueStarts()) return 0;
      if (open.size() == JsonLines::kMaxDepth) return i + 1;
      open.push_back({c == '[', c == '{', 0, true});
      continue;
    }
    if (c == '}' || c == ']') {
      if (!open.empty()) open.pop_back();
      continue;
    }
    if (c == ',') {
      if (open.empty()) continue;
      if (open.back().isArray) {
        ++open.back().index;
        open.back().awaiting = true;
      } else {
        open.back().expectKey = true;
      }
      continue;
    }
    // A number or a literal runs to the next delimiter.
    if (!valueStarts()) return 0;
    while (i + 1 < text.size() && !IsSpace(text[i + 1]) && text[i + 1] != ',' &&
           text[i + 1] != '}' && text[i + 1] != ']') {
      ++i;
    }
  }
  return 0;
}

std::vector<std::string> PointerSegments(std::string_view pointer) {
  std::vector<std::string> segments;
  std::size_t at = 0;
  while (at < pointer.size() && pointer[at] == '/') {
    const std::size_t end = pointer.find('/', at + 1);
    const std::string_view raw = pointer.substr(
        at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1);
    std::string segment;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '~' && i + 1 < raw.size()) {
        segment += raw[i + 1] == '1' ? '/' : '~';
        ++i;
      } else {
        segment += raw[i];
      }
    }
    segments.push_back(std::move(segment));
    if (end == std::string_view::npos) break;
    at = end;
  }
  return segments;
}

void LineAndColumn(std::string_view text, std::size_t at, JsonLines::Fault& fault) {
  fault.line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < at && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++fault.line;
      lineStart = i + 1;
    }
  }
  fault.column = static_cast<int>(at - lineStart + 1);
}

// The reason of a library message, without its "[json.exception...] ... column N: " prefix.
std::string Reason(const char* what) {
  std::string reason = what;
  const std::size_t column = reason.find("column ");
  const std::size_t colon = reason.find(": ", column == std::string::npos ? 0 : column);
  if (column != std::string::npos && colon != std::string::npos) return reason.substr(colon + 2);
  const std::size_t bracket = reason.find("] ");
  if (bracket != std::string::npos) return reason.substr(bracket + 2);
  return reason;
}

// The library's document builder, keeping where the first fault was found instead of
// throwing it: a number too large to hold is reported like a syntax error, with its place.
template <typename Json>
class DocumentBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  DocumentBuilder(Json& out, std::string_view text, JsonLines::Fault& fault)
      : nlohmann::detail::json_sax_dom_parser<Json>(out, false), text_(text), fault_(fault) {}

  // Hides the base's, which the parser calls by the builder's own type.
  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& error) {
    // A syntax error is found at the character just read; a value the library cannot hold
    // spans the token just read, so its start is named.
    const bool syntax = dynamic_cast<const nlohmann::detail::parse_error*>(&error) != nullptr;
    std::size_t at = position > 0 ? position - 1 : 0;
    if (!syntax && position >= lastToken.size()) at = position - lastToken.size();
    LineAndColumn(text_, std::min(at, text_.size()), fault_);
    fault_.reason = Reason(error.what());
    return false;
  }

 private:
  std::string_view text_;
  JsonLines::Fault& fault_;
};

template <typename Json>
std::optional<JsonLines> ParseInto(std::string_view text, Json& out, JsonLines::Fault& fault,
                                   std::optional<JsonLines> lines) {
  if (const std::size_t deep = Walk(text, [](int, const std::string&, int) { return true; })) {
    LineAndColumn(text, deep - 1, fault);
    fault.reason = "nested deeper than " + std::to_string(JsonLines::kMaxDepth) + " levels";
    return std::nullopt;
  }
  DocumentBuilder<Json> builder(out, text, fault);
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
  return lines;
}

}  // namespace

std::optional<JsonLines> JsonLines::Parse(std::string_view text, nlohmann::json& out,
                                          Fault& fault) {
  return ParseInto(text, out, fault, JsonLines(text));
}

std::optional<JsonLines> JsonLines::Parse(std::string_view text, nlohmann::ordered_json& out,
                                          Fault& fault) {
  return ParseInto(text, out, fault, JsonLines(text));
}

int JsonLines::LineOf(std::string_view pointer) const {
  const std::vector<std::string> target = PointerSegments(pointer);
  int matched = 0;  // segments of `target` matched by the value being read and its parents
  int best = 1;     // the line of the deepest match so far
  int bestDepth = -1;
  Walk(text_, [&](int depth, const std::string& segment, int line) {
    if (matched > depth - 1) matched = depth - 1;
    if (depth > 0 && (matched != depth - 1 || target[depth - 1] != segment)) return true;
    matched = depth;
    if (depth > bestDepth) {
      best = line;
      bestDepth = depth;
    }
    return depth < static_cast<int>(target.size());
  });
  return best;
}

std::string JsonLines::Escape(std::string_view key) {
  std::string escaped;
  for (char c : key) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string JsonLines::Quote(std::string_view name) {
  return nlohmann::json(std::string(name))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace roam::platform
