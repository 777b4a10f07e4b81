/*
 * Draws scene depth as seen from the sun into a square texture that the lit shader samples by
 * comparison. Begin computes the light matrix and redirects drawing to the texture; the caller
 * draws the casters, and End returns to the default framebuffer. The viewport stays at the map's
 * size after End, so the caller sets its own before drawing to the window. All of it, destructor
 * included, needs a current GL context.
 */
#include "app/window/shadow_map.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace roam {

using namespace roam::platform;

ShadowMap::ShadowMap(int size) : size_(size) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Lets sampler2DShadow compare instead of read: a lookup gives 1 where the reference depth is at
  // most the stored one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // With no colour attachment, a draw buffer left on would make the framebuffer incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

void ShadowMap::Begin(Vec3 focus, Vec3 sunTravel, float radius) {
  glm::vec3 travel(sunTravel.x, sunTravel.y, sunTravel.z);
  // Normalising a zero vector would give NaNs, so a missing direction counts as straight down.
  travel = glm::length(travel) > 0 ? glm::normalize(travel) : glm::vec3(0, -1, 0);
  // Snap the focus to whole shadow texels, so shadows do not shimmer as the camera moves.
  const float texel = 2 * radius / static_cast<float>(size_);
  // With radius 60 and size 1536 a texel is 0.078125 m, so a focus at x = 1 snaps to 12 texels,
  // 0.9375.
  const glm::vec3 centre(std::floor(focus.x / texel) * texel, std::floor(focus.y / texel) * texel,
                         std::floor(focus.z / texel) * texel);
  // lookAt breaks down when up is parallel to the view direction, as with a sun overhead.
  const glm::vec3 up = std::abs(travel.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  const float reach = radius * 3;  // tall things far up-sun still cast into the area
  const glm::mat4 view = glm::lookAt(centre - travel * reach, centre, up);
  lightViewProjection_ = glm::ortho(-radius, radius, -radius, radius, 0.1f, reach * 2) * view;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Push depth back a little on slopes, against shadow acne.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
}

void ShadowMap::End() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace roam
