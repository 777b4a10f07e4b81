#pragma once

#include <memory>
#include <string>

#include "platform/scene/world.h"

namespace roam {

// Opens the progress store and builds a playable world from the catalogue, starting where
// the game starts (its loading scene). Null, with the reason in `error`, when it cannot.
std::unique_ptr<platform::World> StartGame(const std::string& worldName,
                                           const std::string& storePath,
                                           const platform::Settings& settings,
                                           platform::Device device, platform::Log& log,
                                           std::string& error);

}  // namespace roam
