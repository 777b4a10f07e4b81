#include "platform/core/settings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace roam::platform {
namespace {

using nlohmann::json;

std::string JoinPath(const std::string& parent, std::string_view key) {
  if (parent.empty()) return std::string(key);
  return parent + "." + std::string(key);
}

std::string IndexPath(const std::string& parent, int index) {
  return parent + "[" + std::to_string(index) + "]";
}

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

// Reads the JSON string starting at the quote at `i`; leaves `i` on the closing quote.
std::string ReadString(std::string_view text, std::size_t& i) {
  std::string out;
  for (++i; i < text.size() && text[i] != '"'; ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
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
        out += e;
        break;  // \" \\ \/
    }
  }
  return out;
}

// The line on which each member key and each array element of a (well-formed) JSON text
// starts, by dotted path: "ads.rewardedResult", "physics.gravity[1]".
std::map<std::string, int> ValueLines(std::string_view text) {
  struct Level {
    bool isObject;
    std::string path;
    bool expectKey = true;  // objects: the next string is a key
    std::string key;        // objects: the member being read
    int index = 0;          // arrays: the element being read
    bool awaitingValue = true;
  };
  std::map<std::string, int> lines;
  std::vector<Level> stack;
  int line = 1;
  auto valuePath = [&stack]() -> std::string {
    if (stack.empty()) return "";
    const Level& top = stack.back();
    return top.isObject ? JoinPath(top.path, top.key) : IndexPath(top.path, top.index);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (!stack.empty() && !stack.back().isObject && stack.back().awaitingValue && c != ']') {
      lines[valuePath()] = line;
      stack.back().awaitingValue = false;
    }
    switch (c) {
      case '{':
        stack.push_back(Level{true, valuePath(), true, {}, 0, true});
        break;
      case '[':
        stack.push_back(Level{false, valuePath(), true, {}, 0, true});
        break;
      case '}':
      case ']':
        if (!stack.empty()) stack.pop_back();
        break;
      case ',':
        if (stack.empty()) break;
        if (stack.back().isObject) {
          stack.back().expectKey = true;
        } else {
          ++stack.back().index;
          stack.back().awaitingValue = true;
        }
        break;
      case '"': {
        std::string s = ReadString(text, i);
        if (!stack.empty() && stack.back().isObject && stack.back().expectKey) {
          stack.back().key = std::move(s);
          stack.back().expectKey = false;
          lines[valuePath()] = line;
        }
        break;
      }
      default:
        break;
    }
  }
  return lines;
}

// The JSON type names used in messages; integers are told apart from other numbers.
std::string TypeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "integer";
    case json::value_t::number_float:
      return "number";
    case json::value_t::string:
      return "string";
    case json::value_t::array:
      return "array";
    case json::value_t::object:
      return "object";
    default:
      return "value";
  }
}

// An integer may stand where any number is expected, not the other way round.
bool SameKind(const json& expected, const json& got) {
  if (expected.is_number_float()) return got.is_number();
  return TypeName(expected) == TypeName(got);
}

// "line:column" of a byte offset, both counted from 1.
std::string LineAndColumn(std::string_view text, std::size_t at) {
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < at && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return std::to_string(line) + ":" + std::to_string(at - lineStart + 1);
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

// Parses `text`; on failure sets `error` with the line and column of the fault.
std::optional<json> ParseJson(std::string_view text, std::string_view name, std::string& error) {
  try {
    return json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    // `byte` counts the characters read, the last of which is the offending one.
    const std::size_t at = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    error =
        std::string(name) + ":" + LineAndColumn(text, at) + ": malformed JSON: " + Reason(e.what());
    return std::nullopt;
  } catch (const json::exception& e) {
    // A number too large to hold: the message quotes it, which finds its position.
    const std::string reason = Reason(e.what());
    const std::size_t open = reason.find('\'');
    const std::size_t close = reason.rfind('\'');
    std::size_t at = 0;
    if (open != std::string::npos && close > open + 1) {
      at = text.find(std::string_view(reason).substr(open + 1, close - open - 1));
      if (at == std::string_view::npos) at = 0;
    }
    error = std::string(name) + ":" + LineAndColumn(text, at) + ": malformed JSON: " + reason;
    return std::nullopt;
  }
}

struct Fault {
  std::string path;
  std::string reason;
};

// What every element of a default list is, when they are all of one kind (numbers count as
// one kind): an override's list must hold the same, in any length.
std::optional<json> ElementKind(const json& list) {
  if (list.empty()) return std::nullopt;
  bool numbers = true, same = true;
  for (const json& e : list) {
    numbers = numbers && e.is_number();
    same = same && TypeName(e) == TypeName(list.front());
  }
  if (numbers) return json(0.5);
  if (same) return list.front();
  return std::nullopt;
}

// Checks every member of `over` against `defaults`; returns the first fault.

std::optional<Fault> CheckOverride(const json& defaults, const json& over,
                                   const std::string& path) {
  for (auto it = over.begin(); it != over.end(); ++it) {
    const std::string p = JoinPath(path, it.key());
    const json& got = it.value();
    const auto found = defaults.find(it.key());
    if (found == defaults.end()) {
      if (it.key() == "_comment" && got.is_string()) continue;
      return Fault{p, "unknown setting '" + p + "'"};
    }
    const json& expected = *found;
    if (!SameKind(expected, got)) {
      return Fault{p, "wrong type for '" + p + "': expected " + TypeName(expected) + ", got " +
                          TypeName(got)};
    }
    if (expected.is_object()) {
      if (auto fault = CheckOverride(expected, got, p)) return fault;
    } else if (expected.is_array()) {
      if (auto kind = ElementKind(expected)) {
        for (std::size_t i = 0; i < got.size(); ++i) {
          if (SameKind(*kind, got[i])) continue;
          const std::string ip = IndexPath(p, static_cast<int>(i));
          return Fault{ip, "wrong type for '" + ip + "': expected " + TypeName(*kind) + ", got " +
                               TypeName(got[i])};
        }
      }
    }
  }
  return std::nullopt;
}

void Merge(json& into, const json& over) {
  for (auto it = over.begin(); it != over.end(); ++it) {
    json& target = into[it.key()];
    if (target.is_object() && it.value().is_object()) {
      Merge(target, it.value());
    } else {
      target = it.value();
    }
  }
}

int FirstLine(std::string_view text) {
  int line = 1;
  for (char c : text) {
    if (c == '\n') {
      ++line;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      break;
    }
  }
  return line;
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return !in.bad();
}

}  // namespace

std::optional<Settings> Settings::FromText(std::string_view defaultsJson,
                                           std::string_view overrideJson, std::string& error,
                                           std::string_view defaultsName,
                                           std::string_view overrideName) {
  std::optional<json> defaults = ParseJson(defaultsJson, defaultsName, error);
  if (!defaults) return std::nullopt;
  if (!defaults->is_object()) {
    error = std::string(defaultsName) + ":" + std::to_string(FirstLine(defaultsJson)) +
            ": settings must be a JSON object";
    return std::nullopt;
  }
  if (overrideJson.empty()) return Settings(std::move(*defaults));

  std::optional<json> over = ParseJson(overrideJson, overrideName, error);
  if (!over) return std::nullopt;
  if (!over->is_object()) {
    error = std::string(overrideName) + ":" + std::to_string(FirstLine(overrideJson)) +
            ": settings must be a JSON object";
    return std::nullopt;
  }
  if (std::optional<Fault> fault = CheckOverride(*defaults, *over, "")) {
    const std::map<std::string, int> lines = ValueLines(overrideJson);
    const auto found = lines.find(fault->path);
    const int line = found != lines.end() ? found->second : FirstLine(overrideJson);
    error = std::string(overrideName) + ":" + std::to_string(line) + ": " + fault->reason;
    return std::nullopt;
  }
  Merge(*defaults, *over);
  return Settings(std::move(*defaults));
}

std::optional<Settings> Settings::Load(const std::string& defaultsPath,
                                       const std::string& overridePath, std::string& error) {
  std::string defaultsText;
  std::string defaultsName = defaultsPath;
  if (defaultsPath.empty()) {
    defaultsText = BuiltInText();
    defaultsName = "built-in settings";
  } else if (!ReadFile(defaultsPath, defaultsText)) {
    error = defaultsPath + ": cannot read the file";
    return std::nullopt;
  }
  std::string overrideText;
  if (!overridePath.empty()) {
    if (!ReadFile(overridePath, overrideText)) {
      error = overridePath + ": cannot read the file";
      return std::nullopt;
    }
    // An empty file would read as "no override"; it is malformed JSON instead.
    if (overrideText.empty()) {
      error = overridePath + ":1:1: malformed JSON: the file is empty";
      return std::nullopt;
    }
  }
  return FromText(defaultsText, overrideText, error, defaultsName, overridePath);
}

Settings Settings::BuiltIn() {
  std::string error;
  std::optional<Settings> settings = FromText(BuiltInText(), "", error);
  return settings ? std::move(*settings) : Settings();
}

const nlohmann::json* Settings::Find(std::string_view dottedPath) const {
  const json* node = &json_;
  while (true) {
    const std::size_t dot = dottedPath.find('.');
    const std::string key(dottedPath.substr(0, dot));
    if (!node->is_object()) return nullptr;
    const auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string_view::npos) return node;
    dottedPath.remove_prefix(dot + 1);
  }
}

std::string Settings::GetString(std::string_view dottedPath) const {
  const json* v = Find(dottedPath);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

double Settings::GetNumber(std::string_view dottedPath) const {
  const json* v = Find(dottedPath);
  return v && v->is_number() ? v->get<double>() : 0.0;
}

int Settings::GetInt(std::string_view dottedPath) const {
  const json* v = Find(dottedPath);
  if (!v || !v->is_number()) return 0;
  // Through a double, so a number beyond the int range reads as the nearest int rather than
  // wrapping around (every int is exact in a double).
  const double value = v->is_number_float() ? std::round(v->get<double>()) : v->get<double>();
  return static_cast<int>(
      std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

bool Settings::GetBool(std::string_view dottedPath) const {
  const json* v = Find(dottedPath);
  return v && v->is_boolean() && v->get<bool>();
}

}  // namespace roam::platform
