#pragma once

#include <string>
#include <vector>

#include "platform/math/vec3.h"
#include "platform/render/bounds.h"

namespace roam::platform {

// Triangle mesh data in the local space of the object that draws it. Triangles are
// indices into `vertices`, three per triangle, wound so that (b - a) × (c - a) points
// out of the front face.
class Mesh {
 public:
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  std::vector<Vec3> normals;  // one per vertex once computed; empty otherwise
  std::vector<Vec2> uv;       // optional texture coordinates, one per vertex

  int VertexCount() const { return static_cast<int>(vertices.size()); }
  int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
  const Bounds& bounds() const { return bounds_; }

  // Vertex normals as the area-weighted average of the faces around each vertex; a vertex
  // on no (or only degenerate) triangles gets up. Triangles with an index out of range
  // are skipped.
  void RecalculateNormals();
  // The box around every vertex.
  void RecalculateBounds();
  // Empties vertices, triangles, normals and texture coordinates; the name stays.
  void Clear();
  // True when the triangle list is whole (a multiple of 3) and every index is in range.
  bool IsValid() const;

 private:
  Bounds bounds_;
};

}  // namespace roam::platform
