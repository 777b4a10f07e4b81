#pragma once

namespace roam::platform {
class World;
}

namespace roam {

// Draws the screen widgets (images, texts, buttons, sliders, joysticks) and the
// immediate-mode labels over the 3D view, with Dear ImGui's draw lists.
class UiRenderer {
 public:
  void Draw(platform::World& world, int width, int height);
};

}  // namespace roam
