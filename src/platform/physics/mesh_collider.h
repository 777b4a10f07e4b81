#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace roam::platform {

// A triangle mesh in the object's local space (vertices, and three indices per triangle).
// A convex mesh collider uses the convex hull of the vertices; a mesh on a rigid body is
// always used as its hull, since only static meshes may be hollow. Triangles with an index
// out of range are skipped.
class MeshCollider : public Collider {
  ROAM_COMPONENT(MeshCollider)
 public:
  ColliderSetting<bool> convex{this, false};

  void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<int>& Indices() const { return indices_; }

  void Reflect(Reflector& reflector) override;
  void DescribeShape(detail::ShapeDesc& desc) const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
  std::uint64_t version_ = 0;
};

}  // namespace roam::platform
