#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "app/window/gl.h"

namespace roam {

// A lit surface's vertex: flat triangles carry their face normal on each corner.
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 color;
};

// A textured, tinted quad corner (particles, ribbons, world-space widgets, text glyphs).
struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

// A vertex array on the GPU holding a triangle list of one vertex kind. Upload replaces the
// contents (static data once, or a fresh batch each frame).
template <class Vertex>
class GpuTriangles {
 public:
  GpuTriangles();
  ~GpuTriangles();
  GpuTriangles(const GpuTriangles&) = delete;
  GpuTriangles& operator=(const GpuTriangles&) = delete;

  void Upload(const std::vector<Vertex>& vertices);
  void Draw() const;
  int VertexCount() const { return count_; }
  // The ball round the uploaded corners, in the vertices' own space.
  const glm::vec3& BoundsCentre() const { return centre_; }
  float BoundsRadius() const { return radius_; }

 private:
  GLuint array_ = 0;
  GLuint buffer_ = 0;
  int count_ = 0;
  std::size_t capacity_ = 0;  // vertices the buffer holds
  glm::vec3 centre_{0};
  float radius_ = 0;
};

using GpuMesh = GpuTriangles<MeshVertex>;
using GpuSprites = GpuTriangles<SpriteVertex>;

}  // namespace roam
