// libFuzzer target: the scenario loader (`roam run FILE`) on arbitrary bytes. A file either
// loads into a scenario whose run is finite and whose numbers are in range, or is refused
// with a one-line message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/scenario/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using roam::platform::Scenario;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<Scenario> scenario = Scenario::Parse(text, "fuzz.json", error);
  if (!scenario) {
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
  }
  if (!(scenario->frameDt >= 0.0001f && scenario->frameDt <= 1)) __builtin_trap();
  if (!(scenario->until >= 0 && scenario->until <= 86400)) __builtin_trap();
  if (scenario->screen && (scenario->screen->first < 1 || scenario->screen->first > 16384 ||
                           scenario->screen->second < 1 || scenario->screen->second > 16384)) {
    __builtin_trap();
  }
  return 0;
}
