#include "platform/core/settings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/json_lines.h"
#include "platform/core/text_file.h"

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

// Parses a settings text, which must hold an object; on failure sets `error` with the line
// (and for malformed JSON the column) of the fault.
std::optional<json> ParseObject(std::string_view text, std::string_view name, std::string& error,
                                std::optional<JsonLines>& lines) {
  json parsed;
  JsonLines::Fault fault;
  lines = JsonLines::Parse(text, parsed, fault);
  if (!lines) {
    error = std::string(name) + ":" + std::to_string(fault.line) + ":" +
            std::to_string(fault.column) + ": malformed JSON: " + fault.reason;
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    error = std::string(name) + ":" + std::to_string(lines->LineOf("")) +
            ": settings must be a JSON object";
    return std::nullopt;
  }
  return parsed;
}

// A refused override value: where it is (a JSON pointer, for its line) and why.
struct Fault {
  std::string pointer;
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

std::string WrongType(const std::string& path, const json& expected, const json& got) {
  return "wrong type for " + JsonLines::Quote(path) + ": expected " + TypeName(expected) +
         ", got " + TypeName(got);
}

// Checks every member of `over` against `defaults`; returns the first fault. `path` is the
// dotted name of `over`, `pointer` its JSON pointer.
std::optional<Fault> CheckOverride(const json& defaults, const json& over, const std::string& path,
                                   const std::string& pointer) {
  for (auto it = over.begin(); it != over.end(); ++it) {
    const std::string p = JoinPath(path, it.key());
    const std::string ptr = pointer + "/" + JsonLines::Escape(it.key());
    const json& got = it.value();
    const auto found = defaults.find(it.key());
    if (found == defaults.end()) {
      if (it.key() == "_comment" && got.is_string()) continue;
      return Fault{ptr, "unknown setting " + JsonLines::Quote(p)};
    }
    const json& expected = *found;
    if (!SameKind(expected, got)) return Fault{ptr, WrongType(p, expected, got)};
    if (expected.is_object()) {
      if (auto fault = CheckOverride(expected, got, p, ptr)) return fault;
    } else if (expected.is_array()) {
      if (auto kind = ElementKind(expected)) {
        for (std::size_t i = 0; i < got.size(); ++i) {
          if (SameKind(*kind, got[i])) continue;
          return Fault{ptr + "/" + std::to_string(i),
                       WrongType(IndexPath(p, static_cast<int>(i)), *kind, got[i])};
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

}  // namespace

Settings::Settings() : json_(std::make_shared<const json>(json::object())) {}

Settings::Settings(json document) : json_(std::make_shared<const json>(std::move(document))) {}

std::optional<Settings> Settings::FromText(std::string_view defaultsJson,
                                           std::string_view overrideJson, std::string& error,
                                           std::string_view defaultsName,
                                           std::string_view overrideName) {
  std::optional<JsonLines> lines;
  std::optional<json> defaults = ParseObject(defaultsJson, defaultsName, error, lines);
  if (!defaults) return std::nullopt;
  if (overrideJson.empty()) return Settings(std::move(*defaults));

  std::optional<json> over = ParseObject(overrideJson, overrideName, error, lines);
  if (!over) return std::nullopt;
  if (std::optional<Fault> fault = CheckOverride(*defaults, *over, "", "")) {
    error = std::string(overrideName) + ":" + std::to_string(lines->LineOf(fault->pointer)) + ": " +
            fault->reason;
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
  } else if (!ReadTextFile(defaultsPath, defaultsText, error)) {
    return std::nullopt;
  }
  std::string overrideText;
  if (!overridePath.empty()) {
    if (!ReadTextFile(overridePath, overrideText, error)) return std::nullopt;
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
  const json* node = json_.get();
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
