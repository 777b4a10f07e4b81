#include "platform/core/settings.h"

namespace roam::platform {

// A copy of config/default.json, so the game runs with its defaults when no file is given.
// A test keeps the two identical: change both together.
std::string_view Settings::BuiltInText() {
  static constexpr std::string_view kText = R"json({
  "_comment": "Roam's settings and their defaults. A file named with --config replaces any of these values key by key; every key it names must exist here with the same type. This file is compiled into the game as well (src/platform/core/settings_defaults.cpp) and the two must stay identical.",
  "device": {
    "_comment": "The device the game runs on. type: \"desktop\", \"handheld\", \"console\", or empty to detect it. digitGrouping: how money and run clocks group their digits.",
    "type": "",
    "digitGrouping": {
      "separator": ",",
      "groupSize": 3,
      "decimalPoint": "."
    }
  },
  "store": {
    "_comment": "The game's store page, opened by the rate-us button.",
    "pageAddress": "https://example.invalid/roam"
  },
  "ads": {
    "_comment": "The local advert services. rewardedResult: how a rewarded video ends, one of \"failed\", \"skipped\", \"finished\". loadDelaySeconds: time until an advert is ready. interstitialFails: interstitial adverts fail to load.",
    "interstitialUnitId": "interstitial-demo-unit",
    "rewardedGameId": "rewarded-demo-game",
    "rewardedPlacement": "rewardedVideo",
    "loadDelaySeconds": 1.0,
    "rewardedResult": "finished",
    "interstitialFails": false
  },
  "physics": {
    "_comment": "fixedStep: seconds of game time per physics step. gravity: metres per second squared, x y z.",
    "fixedStep": 0.02,
    "gravity": [0.0, -9.81, 0.0]
  },
  "input": {
    "_comment": "Keyboard axes move toward their keys at axisSensitivity per second and fall back to 0 at axisGravity per second. Mouse axes are the mouse movement in pixels times mouseSensitivity.",
    "axisSensitivity": 3.0,
    "axisGravity": 3.0,
    "mouseSensitivity": 0.1
  },
  "window": {
    "_comment": "The desktop window's size in pixels.",
    "width": 1280,
    "height": 720
  }
}
)json";
  return kText;
}

}  // namespace roam::platform
