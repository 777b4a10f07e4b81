#pragma once

#include <optional>
#include <string>

#include "platform/core/device.h"

namespace roam::platform {
class Log;
class Settings;
}  // namespace roam::platform

namespace roam {

struct PlayOptions {
  bool headless = false;
  std::string world;              // "" = the demo world, or the testbed until the demo world exists
  std::optional<double> seconds;  // of game time; headless runs 10 s when not given
  std::string screenshot;
  std::string scenario;  // window: a scenario file whose steps drive the session
  std::string record;    // window: write the session down as a scenario file
  bool touch = false;    // window: the mouse acts as a finger, as on a handheld device
  std::string storePath;
  // The device the settings describe ("device.type", "device.digitGrouping"); a handheld
  // one (as --touch makes it) plays with the on-screen controls.
  platform::Device device;
};

// A window session that ends by itself (a screenshot, a time, a scenario) needs nobody
// watching; only one played by hand does.
bool PlaysByHand(const PlayOptions& options);

// The world a play session opens: the asked one, else the best built in.
std::string WorldToPlay(const PlayOptions& options);

// Runs the world without a window for a while and reports what happened in it.
int PlayHeadless(const PlayOptions& options, const platform::Settings& settings,
                 platform::Log& log);

}  // namespace roam
