#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace roam::platform {

// The game's settings: a JSON document of defaults (config/default.json, also compiled in)
// with an optional override file whose values replace the defaults key by key, objects
// merging recursively. The override may only name keys the defaults have, each with the
// same JSON type (an integer may stand where a number is expected); "_comment" members are
// documentation and may appear or be left out anywhere.
//
// The document type is only declared here, so the JSON library is compiled by the few files
// that read lists or whole documents (Find, Json), not by every file that reaches the
// settings through the world. Settings never change once loaded: copies share one document.
class Settings {
 public:
  Settings();  // no settings at all: every read gives its empty value

  // Reads the defaults file (an empty path means the compiled-in defaults) and the override
  // file (an empty path means none). On failure returns nothing and sets `error` to one
  // line: "<file>:<line>: <reason>", or "<file>:<line>:<column>: malformed JSON: <reason>".
  // Only regular files of at most 64 MB are read.
  static std::optional<Settings> Load(const std::string& defaultsPath,
                                      const std::string& overridePath, std::string& error);
  // The same from text; an empty override means none. The names label error messages.
  static std::optional<Settings> FromText(std::string_view defaultsJson,
                                          std::string_view overrideJson, std::string& error,
                                          std::string_view defaultsName = "defaults",
                                          std::string_view overrideName = "override");
  // The compiled-in defaults, identical to config/default.json.
  static Settings BuiltIn();
  static std::string_view BuiltInText();

  // Values by dotted path ("device.digitGrouping.groupSize"). A missing value, or one of
  // another type, reads "" / 0 / false. GetInt rounds a number; GetNumber takes an integer.
  std::string GetString(std::string_view dottedPath) const;
  double GetNumber(std::string_view dottedPath) const;
  int GetInt(std::string_view dottedPath) const;
  bool GetBool(std::string_view dottedPath) const;
  // The value at a dotted path, or null when there is none (for arrays and objects).
  const nlohmann::json* Find(std::string_view dottedPath) const;

  const nlohmann::json& Json() const { return *json_; }

 private:
  explicit Settings(nlohmann::json json);

  std::shared_ptr<const nlohmann::json> json_;
};

}  // namespace roam::platform
