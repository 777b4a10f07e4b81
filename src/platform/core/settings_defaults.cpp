#include "platform/core/settings.h"

namespace roam::platform {

// config/default.json, compiled in at build time (see CMakeLists.txt), so the game runs
// with its defaults when no file is given.
std::string_view Settings::BuiltInText() {
  static constexpr std::string_view kText =
#include "settings_defaults.inc"
      ;
  return kText;
}

}  // namespace roam::platform
