#pragma once

#include <glm/glm.hpp>

#include "app/window/font_atlas.h"
#include "app/window/sprite_batch.h"
#include "platform/render/rect.h"

namespace roam::platform {
class Object;
class RenderSettings;
class Text;
class World;
}  // namespace roam::platform

namespace roam {

struct CameraView;

// World-space canvases drawn in the scene: images (with their fill), sliders and texts on
// the panel's plane, in hierarchy order, hidden by what stands in front of them.
class WorldCanvasRenderer {
 public:
  void Draw(const CameraView& view, platform::World& world,
            const platform::RenderSettings* settings);

 private:
  // Widgets of `object` and below, in canvas units; `panel` turns them into the world.
  void AddWidgets(const platform::Object& object, const glm::mat4& panel);
  void AddRect(const glm::mat4& panel, const platform::Rect& rect, platform::Color color);
  void AddText(const glm::mat4& panel, const platform::Rect& rect, const platform::Text& text);

  FontAtlas font_;
  SpriteBatch batch_;
};

}  // namespace roam
