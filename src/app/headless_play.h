#pragma once

#include <string>

namespace roam::platform {
class Log;
class Settings;
}  // namespace roam::platform

namespace roam {

struct PlayOptions {
  bool headless = false;
  std::string world = "demo";
  double seconds = 10;
  std::string screenshot;
  std::string storePath;
};

// Runs the world without a window for a while and reports what happened in it.
int PlayHeadless(const PlayOptions& options, const platform::Settings& settings,
                 platform::Log& log);

}  // namespace roam
