#pragma once

namespace roam {

// Whether a window would reach a screen somebody looks at: an X or Wayland display is
// named in the environment. SDL never says so itself; with neither it quietly draws into
// an offscreen surface, which suits screenshots but not play.
bool HasDisplay();

}  // namespace roam
