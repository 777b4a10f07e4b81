/*
 * Owns a triangle mesh and describes it to the simulation by pointer, as a convex hull or as
 * triangles according to the convex setting.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/physics/detail/shape_desc.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // The vectors keep their addresses, so the version is what shows that their contents changed.
  ++version_;
  SettingsChanged();
}

void MeshCollider::Reflect(Reflector& reflector) {
  Collider::Reflect(reflector);
  convex.Reflect(reflector, "convex");
}

void MeshCollider::DescribeShape(detail::ShapeDesc& desc) const {
  desc.kind = convex ? detail::ShapeDesc::Kind::ConvexMesh : detail::ShapeDesc::Kind::TriangleMesh;
  desc.vertices = &vertices_;
  desc.indices = &indices_;
  desc.version = version_;
}

}  // namespace roam::platform
