#pragma once

#include <glm/glm.hpp>

#include "app/window/gl.h"
#include "platform/math/vec3.h"

namespace roam {

// The sun's depth picture of the scene around a point, which lit surfaces compare against
// to know whether the sun reaches them.
class ShadowMap {
 public:
  explicit ShadowMap(int size = 1536);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Aims the sun's orthographic view at `focus`, covering `radius` metres around it, and
  // starts drawing depth into the map (the caller draws the casters, then calls End).
  void Begin(platform::Vec3 focus, platform::Vec3 sunTravel, float radius);
  void End();

  const glm::mat4& LightViewProjection() const { return lightViewProjection_; }
  GLuint Texture() const { return texture_; }

 private:
  int size_;
  GLuint framebuffer_ = 0;
  GLuint texture_ = 0;
  glm::mat4 lightViewProjection_{1};
};

}  // namespace roam
