/*
 * Keeps triangle lists on the GPU, with the vertex layout recorded once and the contents replaced
 * at will. The constructor ties the buffer to the vertex array through the DescribeLayout overload
 * for its vertex type, so Upload need bind just the buffer and Draw just the array. Upload also
 * works out the bounds.
 */
#include "app/window/gpu_mesh.h"

#include <cstddef>

namespace roam {

namespace {

void Attribute(GLuint index, int size, std::size_t stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

// Attribute 0 is always the position, 2 the colour; 1 is the normal or the texture place.
void DescribeLayout(const MeshVertex*) {
  Attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  Attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  Attribute(2, 4, sizeof(MeshVertex), offsetof(MeshVertex, color));
}
void DescribeLayout(const SpriteVertex*) {
  Attribute(0, 3, sizeof(SpriteVertex), offsetof(SpriteVertex, position));
  Attribute(1, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, uv));
  Attribute(2, 4, sizeof(SpriteVertex), offsetof(SpriteVertex, color));
}

}  // namespace

template <class Vertex>
GpuTriangles<Vertex>::GpuTriangles() {
  glGenVertexArrays(1, &array_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(array_);
  // glVertexAttribPointer records the buffer bound at that moment, so this precedes
  // DescribeLayout, whose null argument just picks the overload.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  DescribeLayout(static_cast<const Vertex*>(nullptr));
  glBindVertexArray(0);
}

template <class Vertex>
GpuTriangles<Vertex>::~GpuTriangles() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &array_);
}

template <class Vertex>
void GpuTriangles<Vertex>::Upload(const std::vector<Vertex>& vertices) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
  // Storage grows but does not shrink: 300 vertices, then 120, reuses the buffer and draws 120;
  // 500 reallocates it. An empty list leaves the buffer alone and sets count_ to 0.
  if (vertices.size() > capacity_) {
    glBufferData(GL_ARRAY_BUFFER, bytes, vertices.data(), GL_DYNAMIC_DRAW);
    capacity_ = vertices.size();
  } else if (bytes > 0) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
  }
  count_ = static_cast<int>(vertices.size());
  glm::vec3 low(0), high(0);
  // Starting from a real corner keeps the origin out of the bounds.
  if (!vertices.empty()) low = high = vertices.front().position;
  for (const Vertex& v : vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
  centre_ = (low + high) * 0.5f;
  // Half the box's diagonal: sides of 2, 4 and 4 give 6, so a radius of 3.
  radius_ = glm::length(high - low) * 0.5f;
}

template <class Vertex>
void GpuTriangles<Vertex>::Draw() const {
  if (count_ == 0) return;
  glBindVertexArray(array_);
  glDrawArrays(GL_TRIANGLES, 0, count_);
  glBindVertexArray(0);
}

// The template bodies live here, so another vertex type needs its own line and a DescribeLayout
// overload.
template class GpuTriangles<MeshVertex>;
template class GpuTriangles<SpriteVertex>;

}  // namespace roam
