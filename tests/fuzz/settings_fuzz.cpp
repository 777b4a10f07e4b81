// libFuzzer target: the settings loader (`--config FILE`) on arbitrary bytes, as an override
// of the built-in defaults and as a defaults file of its own. Either loads or is refused with
// a one-line message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/settings.h"

namespace {

void Check(const std::optional<roam::platform::Settings>& settings, const std::string& error) {
  if (!settings && (error.empty() || error.find('\n') != std::string::npos)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using roam::platform::Settings;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  Check(Settings::FromText(Settings::BuiltInText(), text, error, "defaults", "config.json"), error);
  error.clear();
  Check(Settings::FromText(text, "", error, "defaults.json"), error);
  return 0;
}
