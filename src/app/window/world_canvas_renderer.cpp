/*
 * Turns the widgets of world-space canvases into quads on each panel's plane. Draw picks the root
 * canvases this view shows and builds a matrix from canvas units to the world; AddWidgets then
 * walks the objects below, passing boxes to AddRect and writing to AddText. Both fill one shared
 * batch, which Draw flushes once per canvas with the font's texture. Plain boxes can share that
 * texture because they sample its white spot.
 */
#include "app/window/world_canvas_renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <string_view>
#include <vector>

#include "app/window/camera_view.h"
#include "app/window/draw_pose.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"

namespace roam {

using namespace roam::platform;

namespace {

Vec3 ToWorld(const glm::mat4& panel, float x, float y) {
  const glm::vec4 p = panel * glm::vec4(x, y, 0, 1);
  return {p.x, p.y, p.z};
}

// One line of styled runs, measured before it is placed.
struct Line {
  std::vector<TextRun> runs;
  float width = 0;
  // The largest glyph size met so far; 0 means no glyph yet, which AddText uses to spot blank
  // lines.
  float height = 0;
};

}  // namespace

void WorldCanvasRenderer::Draw(const CameraView& view, World& world,
                               const RenderSettings* settings) {
  for (const Canvas* canvas : world.FindComponents<Canvas>()) {
    if (!canvas->IsLive() || !canvas->IsWorldSpace()) continue;
    const Object& object = canvas->object();
    // A canvas nested in another is skipped here, since the walk from its root reaches its widgets
    // too and they would be drawn twice.
    if (!view.Draws(object.Layer()) || Canvas::RootOf(object) != canvas) continue;
    const Transform& t = object.transform;
    const Rect size = canvas->CanvasRect();
    const auto* layout = object.GetComponent<RectTransform>();
    // Without a RectTransform the pivot is the middle: a 400 by 200 panel shifts by (−200, −100),
    // so canvas point (200, 100) lands on the object.
    const Vec2 pivot = layout ? layout->pivot : Vec2(0.5f, 0.5f);
    // Panel units to world: the pivot at the object, units scaled by the object's scale.
    const glm::mat4 panel =
        PoseMatrix(t.Position(), t.Rotation(), t.LossyScale()) *
        glm::translate(glm::mat4(1), glm::vec3(-pivot.x * size.width, -pivot.y * size.height, 0));
    AddWidgets(object, panel);
    batch_.Flush(view, settings, SpriteShape::Atlas, SpriteBlend::Alpha, font_.Texture());
  }
}

void WorldCanvasRenderer::AddWidgets(const Object& object, const glm::mat4& panel) {
  // An inactive object hides its whole subtree, while one without a rectangle draws nothing itself
  // but still has its children visited.
  if (!object.ActiveInHierarchy()) return;
  if (const auto rect = CanvasRectOf(object)) {
    if (const auto* image = object.GetComponent<Image>(); image && image->IsLive()) {
      Rect filled = *rect;
      if (image->type == ImageType::Filled) {
        // The left or lower edge stays put: a width of 200 filled to 0.25 becomes 50. Methods
        // other than Vertical cut the width.
        if (image->fillMethod == FillMethod::Vertical) {
          filled.height *= image->FillAmount();
        } else {
          filled.width *= image->FillAmount();
        }
      }
      AddRect(panel, filled, image->color);
    }
    if (const auto* slider = object.GetComponent<Slider>(); slider && slider->IsLive()) {
      AddRect(panel, *rect, Color(0.15f, 0.15f, 0.15f, 0.85f));
      Rect bar = *rect;
      bar.width *= slider->NormalizedValue();
      AddRect(panel, bar, Color(0.3f, 0.8f, 0.35f, 0.95f));
    }
    if (const auto* text = object.GetComponent<Text>(); text && text->IsLive()) {
      AddText(panel, *rect, *text);
    }
  }
  for (const Object* child : object.transform.Children()) AddWidgets(*child, panel);
}

void WorldCanvasRenderer::AddRect(const glm::mat4& panel, const Rect& rect, Color color) {
  const glm::vec2 white = font_.WhiteUv();
  const glm::vec2 uv[4] = {white, white, white, white};
  batch_.Quad({ToWorld(panel, rect.x, rect.y), ToWorld(panel, rect.xMax(), rect.y),
               ToWorld(panel, rect.xMax(), rect.yMax()), ToWorld(panel, rect.x, rect.yMax())},
              color, uv);
}

void WorldCanvasRenderer::AddText(const glm::mat4& panel, const Rect& rect, const Text& text) {
  // Break the runs into lines and measure them.
  std::vector<Line> lines(1);
  for (const TextRun& run : text.Runs()) {
    const float size = static_cast<float>(run.size > 0 ? run.size : text.fontSize);
    std::string_view rest = run.text;
    std::string piece;
    // Stores the text gathered so far with its run's style, so a run broken by a newline goes on
    // in the same style on the next line.
    auto close = [&] {
      if (!piece.empty())
        lines.back().runs.push_back(
            {piece, run.color, run.bold, run.italic, static_cast<int>(size)});
      piece.clear();
    };
    while (!rest.empty()) {
      const std::string_view before = rest;
      const unsigned int c = FontAtlas::NextCodePoint(rest);
      if (c == '\n') {
        close();
        lines.emplace_back();
        continue;
      }
      // NextCodePoint shortens `rest`, so the difference in length is the bytes of this one
      // character, copied whole even when there are several.
      piece.append(before.substr(0, before.size() - rest.size()));
      lines.back().width += font_.GlyphOf(c).advance * size / font_.BaseSize();
      lines.back().height = std::max(lines.back().height, size);
    }
    close();
  }
  float total = 0;
  for (Line& line : lines) {
    // A blank line met no glyph, so it takes the text's own font size and still leaves a gap.
    if (line.height == 0) line.height = static_cast<float>(text.fontSize);
    total += line.height;
  }
  // Alignments count row by row from the top left: 5 gives column 2 and row 1, the right edge at
  // middle height.
  const int column = static_cast<int>(text.alignment) % 3;
  const int row = static_cast<int>(text.alignment) / 3;
  // Canvas units have y up: the first line sits at the top of the block.
  float top = row == 0   ? rect.yMax()
              : row == 1 ? rect.y + (rect.height + total) * 0.5f
                         : rect.y + total;
  for (const Line& line : lines) {
    float x = column == 0   ? rect.x
              : column == 1 ? rect.x + (rect.width - line.width) * 0.5f
                            : rect.xMax() - line.width;
    for (const TextRun& run : line.runs) {
      const float scale = static_cast<float>(run.size) / font_.BaseSize();
      std::string_view rest = run.text;
      while (const unsigned int c = FontAtlas::NextCodePoint(rest)) {
        const FontAtlas::Glyph g = font_.GlyphOf(c);
        const float x0 = x + g.min.x * scale, x1 = x + g.max.x * scale;
        // Glyph boxes measure downwards from the top of the line, hence the subtraction in a space
        // where y points up.
        const float y0 = top - g.min.y * scale, y1 = top - g.max.y * scale;
        const glm::vec2 uv[4] = {{g.uvMin.x, g.uvMin.y},
                                 {g.uvMax.x, g.uvMin.y},
                                 {g.uvMax.x, g.uvMax.y},
                                 {g.uvMin.x, g.uvMax.y}};
        batch_.Quad({ToWorld(panel, x0, y0), ToWorld(panel, x1, y0), ToWorld(panel, x1, y1),
                     ToWorld(panel, x0, y1)},
                    run.color, uv);
        x += g.advance * scale;
      }
    }
    top -= line.height;
  }
}

}  // namespace roam
