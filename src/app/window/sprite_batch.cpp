/*
 * Collects coloured, textured quads in world space and draws them with one shape, blend mode and
 * texture per flush. Quad, Billboard and Ribbon all end in Push, which appends to one vertex list;
 * Flush uploads that list, empties it and draws. Quads that need another shape, blend or texture
 * must therefore wait until the earlier ones are flushed. Flush leaves blending on and depth
 * writes off, so a later opaque pass or depth clear has to set those again.
 */
#include "app/window/sprite_batch.h"

#include "app/window/camera_view.h"
#include "app/window/shaders.h"
#include "platform/math/mathf.h"

namespace roam {

using namespace roam::platform;

SpriteBatch::SpriteBatch() : program_(shaders::SpriteVertex(), shaders::SpriteFragment()) {}

void SpriteBatch::Quad(const Vec3 (&corners)[4], Color color, const glm::vec2 (&uv)[4]) {
  const glm::vec4 rgba(color.r, color.g, color.b, color.a);
  const glm::vec4 colours[4] = {rgba, rgba, rgba, rgba};
  Push(corners, colours, uv);
}

void SpriteBatch::Push(const Vec3 (&corners)[4], const glm::vec4 (&colours)[4],
                       const glm::vec2 (&uv)[4]) {
  // Two triangles share the diagonal from corner 0 to corner 2, which is why corners must run
  // around the quad and not in rows.
  for (int i : {0, 1, 2, 0, 2, 3}) {
    const Vec3& p = corners[i];
    vertices_.push_back({glm::vec3(p.x, p.y, p.z), uv[i], colours[i]});
  }
}

// Expects right and up to be unit length and square to each other; size is the full edge, so half
// goes each way from the centre.
void SpriteBatch::Billboard(Vec3 centre, Vec3 right, Vec3 up, float size, Color color) {
  const Vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
  Quad({centre - r - u, centre + r - u, centre + r + u, centre - r + u}, color);
}

void SpriteBatch::Ribbon(const std::vector<Vec3>& points, Vec3 eye, float startWidth,
                         float endWidth, Color startColor, Color endColor, bool loop) {
  const std::size_t n = points.size();
  if (n < 2) return;
  // A loop adds the segment from the last point back to the first: four points give four segments,
  // or three when open.
  const std::size_t segments = loop ? n : n - 1;
  auto side = [&](std::size_t i) {
    // Across the band at a point: square to the line there and to the eye.
    const Vec3 before = points[i > 0 ? i - 1 : (loop ? n - 1 : 0)];
    // An open line's end points have one neighbour, so the point itself stands in for the missing
    // one.
    const Vec3 after = points[i + 1 < n ? i + 1 : (loop ? 0 : n - 1)];
    const Vec3 across = Cross(after - before, eye - points[i]);
    // The cross product vanishes where neighbours coincide or the line runs straight at the eye; a
    // fixed direction avoids dividing by zero.
    return across.Magnitude() > 1e-6f ? across.Normalized() : Vec3::Up();
  };
  for (std::size_t s = 0; s < segments; ++s) {
    const std::size_t a = s, b = (s + 1) % n;
    // Progress counts segments, not length: with five open points, segment 1 runs from 0.25 to
    // 0.5. Neighbouring segments share the side and width at their common point, so the band has
    // no gaps.
    const float ta = static_cast<float>(s) / static_cast<float>(segments);
    const float tb = static_cast<float>(s + 1) / static_cast<float>(segments);
    const Vec3 sa = side(a) * (Lerp(startWidth, endWidth, ta) * 0.5f);
    const Vec3 sb = side(b) * (Lerp(startWidth, endWidth, tb) * 0.5f);
    const Color ca = Lerp(startColor, endColor, ta), cb = Lerp(startColor, endColor, tb);
    const Vec3 corners[4] = {points[a] - sa, points[b] - sb, points[b] + sb, points[a] + sa};
    const glm::vec4 colours[4] = {{ca.r, ca.g, ca.b, ca.a},
                                  {cb.r, cb.g, cb.b, cb.a},
                                  {cb.r, cb.g, cb.b, cb.a},
                                  {ca.r, ca.g, ca.b, ca.a}};
    Push(corners, colours, kUnitSquare);
  }
}

void SpriteBatch::Flush(const CameraView& view, const RenderSettings* settings, SpriteShape shape,
                        SpriteBlend blend, GLuint atlas) {
  // An empty batch returns before touching any GL state.
  if (vertices_.empty()) return;
  buffer_.Upload(vertices_);
  vertices_.clear();
  program_.Use();
  program_.Set("uViewProjection", view.viewProjection);
  program_.Set("uShape", static_cast<int>(shape));
  program_.Set("uAdditive", blend == SpriteBlend::Additive ? 1 : 0);
  program_.Set("uAtlas", 0);
  SetFinishUniforms(program_, view, settings);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas);
  glEnable(GL_BLEND);
  // Additive keeps the full background and adds to it; alpha lets the sprite cover its share.
  glBlendFunc(GL_SRC_ALPHA, blend == SpriteBlend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  // Without this, a transparent quad would hide later ones behind it.
  glDepthMask(GL_FALSE);
  buffer_.Draw();
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace roam
