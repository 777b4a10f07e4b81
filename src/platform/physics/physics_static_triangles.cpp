// The static triangles the navigation mesh is built from: every solid static collider's
// surface in world space.

#include "platform/physics/collider.h"
#include "platform/physics/detail/physics_scene.h"
#include "platform/physics/height_field_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace roam::platform::detail {

namespace {

// Each face gets its own four corners, so a box adds 24 vertices and 36 indices and shares none
// between faces.
void AddBox(const Transform& t, Vec3 center, Vec3 half, std::vector<Vec3>& vertices,
            std::vector<int>& indices) {
  // Faces with their normal n and two tangents a, b such that a × b = n, so each triangle's
  // (v1 − v0) × (v2 − v0) points out of the box.
  struct Face {
    Vec3 n, a, b;
  };
  // For the first face, a = (0, 1, 0) and b = (0, 0, 1) give a × b = (1, 0, 0), its normal.
  // Swapping a and b would turn that face inward.
  static const Face faces[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
  for (const Face& f : faces) {
    const Vec3 c = center + Scale(f.n, half);
    const Vec3 a = Scale(f.a, half);
    const Vec3 b = Scale(f.b, half);
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(t.TransformPoint(c - a - b));
    vertices.push_back(t.TransformPoint(c + a - b));
    vertices.push_back(t.TransformPoint(c - a + b));
    vertices.push_back(t.TransformPoint(c + a + b));
    // The first triangle has edges 2a and 2b, the second 2b and 2b − 2a; both cross products come
    // to 4 (a × b), so the two halves of a face wind the same way.
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
  }
}

// A mesh's triangles whose corners are all valid vertices.
void AddMesh(const Transform& t, const ShapeDesc& desc, std::vector<Vec3>& vertices,
             std::vector<int>& indices) {
  // The mesh's indices count from its own first vertex, so they are shifted past what earlier
  // colliders appended.
  const int base = static_cast<int>(vertices.size());
  const int count = static_cast<int>(desc.vertices->size());
  // Every vertex is kept, even one no triangle uses, so that `base + ix[i]` needs no remapping.
  for (const Vec3& v : *desc.vertices) vertices.push_back(t.TransformPoint(v));
  const auto& ix = *desc.indices;
  // An incomplete triple at the end is dropped: 7 indices make two triangles.
  for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
    if (ix[i] < 0 || ix[i + 1] < 0 || ix[i + 2] < 0 || ix[i] >= count || ix[i + 1] >= count ||
        ix[i + 2] >= count) {
      continue;
    }
    indices.insert(indices.end(), {base + ix[i], base + ix[i + 1], base + ix[i + 2]});
  }
}

// Every cell of a height field as two triangles.
void AddHeightField(const Transform& t, Vec3 center, const ShapeDesc& desc,
                    std::vector<Vec3>& vertices, std::vector<int>& indices) {
  // With fewer than two samples along an axis there is no cell to split.
  if (desc.countX < 2 || desc.countZ < 2) return;
  const int base = static_cast<int>(vertices.size());
  for (int j = 0; j < desc.countZ; ++j) {
    for (int i = 0; i < desc.countX; ++i) {
      // Heights lie row by row along x: with countX = 5, sample i = 2, j = 1 is at index 7. The
      // vertices are appended in the same order, which the index arithmetic below relies on.
      const float h = (*desc.heights)[static_cast<std::size_t>(j * desc.countX + i)];
      vertices.push_back(t.TransformPoint(center + Vec3(static_cast<float>(i) * desc.cellSize, h,
                                                        static_cast<float>(j) * desc.cellSize)));
    }
  }
  // The same split as the simulation's: the diagonal from (i + 1, j) to (i, j + 1).
  for (int j = 0; j + 1 < desc.countZ; ++j) {
    for (int i = 0; i + 1 < desc.countX; ++i) {
      const int v00 = base + j * desc.countX + i;
      const int v10 = v00 + 1;
      const int v01 = v00 + desc.countX;
      const int v11 = v01 + 1;
      // Both triangles wind so that their normals point to the field's local +y. A field of 3 × 3
      // samples gives 4 cells, so 8 triangles.
      indices.insert(indices.end(), {v00, v01, v10, v10, v01, v11});
    }
  }
}

// A plane as a square two kilometres across, round the collider's centre.
void AddPlane(const Transform& t, Vec3 center, std::vector<Vec3>& vertices,
              std::vector<int>& indices) {
  // Only the centre goes through the whole transform. The sides use just the rotation, so scale
  // moves the square but never resizes it.
  const Vec3 origin = t.TransformPoint(center);
  const Quat r = t.Rotation();
  const Vec3 u = r * Vec3::Right() * 1000.0f;
  const Vec3 v = r * Vec3::Forward() * 1000.0f;
  const int base = static_cast<int>(vertices.size());
  vertices.push_back(origin - u - v);
  vertices.push_back(origin - u + v);
  vertices.push_back(origin + u - v);
  vertices.push_back(origin + u + v);
  // Both triangles face along v × u; reversing one would leave half the square facing the other
  // way.
  indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
}

}  // namespace

// Appends to both lists without clearing them, so a caller can gather onto geometry it already
// has, as long as the existing indices match the existing vertices.
void PhysicsScene::CollectStaticTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices,
                                          std::uint32_t mask) const {
  for (const auto& slot : colliders_) {
    if (!slot || slot->wheel) continue;
    const Collider& collider = *slot->collider;
    if (!collider.IsLive() || collider.isTrigger) continue;
    // Bit n of `mask` admits layer n: a collider on layer 3 passes only if the mask contains 8.
    if (!((mask >> collider.object().Layer()) & 1u)) continue;
    ShapeDesc desc;
    collider.DescribeShape(desc);
    if (!desc.alwaysStatic) {
      // A collider on a moving body is left out, while one on a kinematic body counts as static
      // and is taken at its present pose. Shapes marked `alwaysStatic` skip this test whatever
      // they are attached to.
      if (const RigidBody* body = AttachedBody(collider); body && !body->isKinematic) continue;
    }
    const Transform& t = collider.object().transform;
    const Vec3 c = collider.center;
    switch (desc.kind) {
      case ShapeDesc::Kind::Box:
        AddBox(t, c, desc.halfExtents, vertices, indices);
        break;
      // Round shapes are replaced by a box around them: a radius of 0.5 becomes a cube of side 1.
      case ShapeDesc::Kind::Sphere:
        AddBox(t, c, Vec3(desc.radius, desc.radius, desc.radius), vertices, indices);
        break;
      case ShapeDesc::Kind::Capsule: {
        // Half the height replaces the radius along the capsule's axis: radius 0.5, height 2 and
        // direction 1 give half extents (0.5, 1, 0.5).
        Vec3 half(desc.radius, desc.radius, desc.radius);
        const float along = 0.5f * desc.height;
        if (desc.direction == 0) half.x = along;
        if (desc.direction == 1) half.y = along;
        if (desc.direction == 2) half.z = along;
        AddBox(t, c, half, vertices, indices);
        break;
      }
      case ShapeDesc::Kind::ConvexMesh:
      case ShapeDesc::Kind::TriangleMesh:
        AddMesh(t, desc, vertices, indices);
        break;
      case ShapeDesc::Kind::HeightField:
        AddHeightField(t, c, desc, vertices, indices);
        break;
      case ShapeDesc::Kind::Plane:
        AddPlane(t, c, vertices, indices);
        break;
      case ShapeDesc::Kind::None:
        break;
    }
  }
}

}  // namespace roam::platform::detail
