/*
 * Derives normals and bounds from the public vertex and triangle lists. Editing those lists
 * updates neither, so the two Recalculate methods have to be called afterwards.
 */
#include "platform/render/mesh.h"

namespace roam::platform {

void Mesh::RecalculateNormals() {
  const std::size_t count = vertices.size();
  std::vector<Vec3> sums(count);
  const int n = VertexCount();
  // The t + 2 test leaves out an incomplete last triangle: with 7 indices, t takes only 0 and 3.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    const Vec3 pa = vertices[static_cast<std::size_t>(a)];
    // The cross product's length is twice the triangle's area: bigger faces weigh more.
    const Vec3 face = Cross(vertices[static_cast<std::size_t>(b)] - pa,
                            vertices[static_cast<std::size_t>(c)] - pa);
    sums[static_cast<std::size_t>(a)] += face;
    sums[static_cast<std::size_t>(b)] += face;
    sums[static_cast<std::size_t>(c)] += face;
  }
  normals.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Vec3 normal = sums[i].Normalized();
    // Opposite faces can also cancel to a zero sum, which has no direction to use.
    normals[i] = normal.SqrMagnitude() > 0 ? normal : Vec3::Up();
  }
}

void Mesh::RecalculateBounds() {
  bounds_ = Bounds::Of(vertices);
}

void Mesh::Clear() {
  vertices.clear();
  triangles.clear();
  normals.clear();
  uv.clear();
  bounds_ = {};
}

// An empty triangle list passes: 0 is a multiple of 3 and there is no index to check.
bool Mesh::IsValid() const {
  if (triangles.size() % 3 != 0) return false;
  const int n = VertexCount();
  for (int index : triangles) {
    if (index < 0 || index >= n) return false;
  }
  return true;
}

}  // namespace roam::platform
