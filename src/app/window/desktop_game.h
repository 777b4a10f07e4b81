#pragma once

#include "app/headless_play.h"

namespace roam {

// Plays in a desktop window (SDL2 + OpenGL + Dear ImGui): keyboard and mouse feed the
// game's input, the world is drawn from its main camera and the screen widgets on top.
// With a screenshot path it saves a picture after a few seconds and quits.
int PlayInWindow(const PlayOptions& options, const platform::Settings& settings,
                 platform::Log& log);

}  // namespace roam
