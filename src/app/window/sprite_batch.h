#pragma once

#include <vector>

#include "app/window/gl_program.h"
#include "app/window/gpu_mesh.h"
#include "platform/math/vec3.h"
#include "platform/render/color.h"

namespace roam::platform {
class RenderSettings;
}

namespace roam {

struct CameraView;

// How a batch of quads is filled and laid over the scene.
enum class SpriteShape { Plain, Disc, Atlas };
enum class SpriteBlend { Alpha, Additive };

// Quads gathered on the CPU and drawn in one call: depth-tested against the scene but not
// hiding each other, fogged and graded like everything else.
class SpriteBatch {
 public:
  SpriteBatch();

  // Corners in order around the quad; uv (0,0) at the first corner, (1,1) at the third,
  // unless given.
  void Quad(const platform::Vec3 (&corners)[4], platform::Color color,
            const glm::vec2 (&uv)[4] = kUnitSquare);
  // A quad facing the viewer of the given size.
  void Billboard(platform::Vec3 centre, platform::Vec3 right, platform::Vec3 up, float size,
                 platform::Color color);
  // A flat band along a polyline, turned to face the eye: the colours and widths run from
  // the first point to the last.
  void Ribbon(const std::vector<platform::Vec3>& points, platform::Vec3 eye, float startWidth,
              float endWidth, platform::Color startColor, platform::Color endColor, bool loop);
  // Draws what was gathered and empties the batch. `atlas` is the texture for Atlas.
  void Flush(const CameraView& view, const platform::RenderSettings* settings, SpriteShape shape,
             SpriteBlend blend, GLuint atlas = 0);

  static constexpr glm::vec2 kUnitSquare[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

 private:
  void Push(const platform::Vec3 (&corners)[4], const glm::vec4 (&colours)[4],
            const glm::vec2 (&uv)[4]);

  GlProgram program_;
  GpuSprites buffer_;
  std::vector<SpriteVertex> vertices_;
};

}  // namespace roam
