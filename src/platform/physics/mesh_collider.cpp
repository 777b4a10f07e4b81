#include "platform/physics/mesh_collider.h"

#include "platform/physics/detail/shape_spec.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ++version_;
}

void MeshCollider::Reflect(Reflector& reflector) {
  Collider::Reflect(reflector);
  reflector.Field("convex", convex);
}

void MeshCollider::DescribeShape(detail::ShapeSpec& spec) const {
  spec.kind = convex ? detail::ShapeSpec::Kind::ConvexMesh : detail::ShapeSpec::Kind::TriangleMesh;
  spec.vertices = &vertices_;
  spec.indices = &indices_;
  spec.version = version_;
}

}  // namespace roam::platform
